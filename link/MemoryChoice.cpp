// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/MemoryChoice.h"

#include "link/Identify.h"
#include "link/MemorySelection.h"

namespace playerlink {

int memoryAfterIdentify(unsigned char presence, int currentInternal) {
    // Compares the whole byte, not single bits: 5 has bit 0 set but still keeps the current
    // choice.
    switch (presence) {
    case InternalOnly: return InternalMemorySelected;
    case CardOnly: return CardSelected;
    default: return currentInternal;
    }
}

// IdentifyFailed is 0xFF, which has the card bit set, so the mask alone would accept it.
bool cardOffered(unsigned char presence) { return presence != IdentifyFailed && (presence & CardBit) != 0; }

bool internalOffered(unsigned char presence) { return presence != IdentifyFailed && (presence & InternalBit) != 0; }

}  // namespace playerlink
