#include "link/MemoryChoice.h"

namespace playerlink {

namespace {
constexpr unsigned char IdentifyFailed = 0xFF;
}

int memoryAfterIdentify(unsigned char presence, int currentInternal) {
    switch (presence) {
    case 1: return 1;
    case 2: return 0;
    default: return currentInternal;
    }
}

bool cardOffered(unsigned char presence) { return presence != IdentifyFailed && (presence & 2) != 0; }

bool internalOffered(unsigned char presence) { return presence != IdentifyFailed && (presence & 1) != 0; }

}  // namespace playerlink
