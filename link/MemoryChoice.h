// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules that pick the memory the user works on from an identify result: 1 (internal
// memory only) forces the internal memory, 2 (card only) forces the card, 3 keeps the
// current choice; any other value (no memory, or a failed identify) changes nothing.

namespace playerlink {

// The identify results of a player with its memories: bit 0 the internal memory, bit 1
// the card.
constexpr unsigned char NoMemory = 0;
constexpr unsigned char InternalOnly = 1;
constexpr unsigned char CardOnly = 2;
constexpr unsigned char BothMemories = 3;
constexpr unsigned char InternalBit = 1;
constexpr unsigned char CardBit = 2;

// The f_internal value after an identify result, given the current one.
[[nodiscard]] int memoryAfterIdentify(unsigned char presence, int currentInternal);

// Whether the identify result offers the card (bit 1) or the internal memory (bit 0).
// A failed identify (IdentifyFailed) offers nothing.
bool cardOffered(unsigned char presence);
bool internalOffered(unsigned char presence);

}  // namespace playerlink
