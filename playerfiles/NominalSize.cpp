// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/PlayerFileTable.h"

namespace playerfiles {

namespace {

// Maps a reported byte total to a nominal memory size, testing thresholds from the largest down:
// 62,000,000 passes 50,000,000 and becomes 64 MiB.
constexpr std::uint32_t MiB = 1048576;
constexpr std::uint32_t TableTop = 256 * MiB;

}  // namespace

std::uint32_t nominalSize(std::uint32_t total) {
    if (total > 200000000u)
        return TableTop;
    if (total > 100000000u)
        return 128 * MiB;
    if (total > 85000000u)
        return 96 * MiB;
    if (total > 50000000u)
        return 64 * MiB;
    if (total > 25000000u)
        return 32 * MiB;
    return 16 * MiB;
}

std::uint32_t shownTotal(std::uint32_t reportedTotal) {
    // Totals above 256 MiB stay as reported, since nominalSize would cap them there.
    return reportedTotal > TableTop ? reportedTotal : nominalSize(reportedTotal);
}

}  // namespace playerfiles
