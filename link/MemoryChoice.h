#pragma once
// The rules that pick the memory the user works on from an identify result: 1 (internal
// memory only) forces the internal memory, 2 (card only) forces the card, 3 keeps the
// current choice; any other value (no memory, or a failed identify) changes nothing.

namespace playerlink {

// The f_internal value after an identify result, given the current one.
[[nodiscard]] int memoryAfterIdentify(unsigned char presence, int currentInternal);

// Whether the identify result offers the card (bit 1) or the internal memory (bit 0).
// A failed identify (IdentifyFailed) offers nothing.
bool cardOffered(unsigned char presence);
bool internalOffered(unsigned char presence);

}  // namespace playerlink
