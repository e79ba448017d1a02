// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of a voice file a conversion takes, in code words (samples at 8000 Hz): the
// start and end positions are percentages of the file's length.

#include <cstdint>

namespace soundshift {

struct VoicePart {
    std::uint64_t first = 0;  // the first sample converted
    std::uint64_t end = 0;    // one past the last
    std::uint64_t samples() const { return end > first ? end - first : 0; }
};

// The part of a file of `bytes` bytes with `bitsPerCodeWord`-bit code words between the
// percentages `startPercent` and `endPercent`, each held to 0 to 100.
VoicePart voicePart(std::uint64_t bytes, int bitsPerCodeWord, double startPercent, double endPercent);

}  // namespace soundshift
