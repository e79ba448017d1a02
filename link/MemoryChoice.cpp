#include "link/MemoryChoice.h"

#include "link/Identify.h"
#include "link/MemorySelection.h"

namespace playerlink {

int memoryAfterIdentify(unsigned char presence, int currentInternal) {
    switch (presence) {
    case 1: return InternalMemorySelected;  // internal memory only
    case 2: return CardSelected;            // card only
    default: return currentInternal;
    }
}

bool cardOffered(unsigned char presence) { return presence != IdentifyFailed && (presence & 2) != 0; }

bool internalOffered(unsigned char presence) { return presence != IdentifyFailed && (presence & 1) != 0; }

}  // namespace playerlink
