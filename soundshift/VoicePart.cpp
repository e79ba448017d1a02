// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/VoicePart.h"

#include <cmath>

namespace soundshift {

namespace {

constexpr double WholeFile = 100.0;

double heldToPercent(double value, double fallback) {
    // NaN would pass both comparisons below and reach llround, whose result for it is unspecified,
    // so it takes the fallback: 0 for the start, 100 for the end.
    if (std::isnan(value))
        return fallback;
    return value < 0 ? 0 : value > WholeFile ? WholeFile : value;
}

std::uint64_t at(std::uint64_t total, double percent) {
    return static_cast<std::uint64_t>(std::llround(static_cast<double>(total) * percent / WholeFile));
}

}  // namespace

VoicePart voicePart(std::uint64_t bytes, int bitsPerCodeWord, double startPercent, double endPercent) {
    if (bitsPerCodeWord <= 0)
        return {};
    // Counts whole code words: 1001 bytes at 3 bits give 8008 / 3 = 2669.
    const std::uint64_t total = bytes * 8 / static_cast<std::uint64_t>(bitsPerCodeWord);
    return {at(total, heldToPercent(startPercent, 0)), at(total, heldToPercent(endPercent, WholeFile))};
}

}  // namespace soundshift
