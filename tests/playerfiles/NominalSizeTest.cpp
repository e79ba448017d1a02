// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/Format.h"
#include "playerfiles/PlayerFileTable.h"
#include "playerfiles/RefreshRoot.h"

#include <gtest/gtest.h>

using namespace playerfiles;

TEST(NominalSize, ThresholdsAreDecimalAndInclusiveAbove) {
    constexpr std::uint32_t MiB = 1048576;
    struct Case {
        std::uint32_t total;
        std::uint32_t nominal;
    } cases[] = {
        {0, 16 * MiB},          {25000000, 16 * MiB},   {25000001, 32 * MiB},   {50000000, 32 * MiB},
        {50000001, 64 * MiB},   {85000000, 64 * MiB},   {85000001, 96 * MiB},   {100000000, 96 * MiB},
        {100000001, 128 * MiB}, {200000000, 128 * MiB}, {200000001, 256 * MiB}, {0xFFFFFFFFu, 256 * MiB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nominalSize(c.total), c.nominal) << c.total;
}

TEST(CapacityTexts, UseTheNominalTotalAndTheReportedFreeBytes) {
    struct Case {
        std::uint32_t total;
        std::uint32_t avail;
        const char* texts[3];
    } cases[] = {
        {64000000, 58u * 1048576, {"Total :  64.0MB", "Used :   6.0MB", "Avail :  58.0MB"}},
        // 32 MiB nominal: the difference to the reported total counts as used.
        {30000000, 30000000, {"Total :  32.0MB", "Used :   3.4MB", "Avail :  28.6MB"}},
        {134000000, 0, {"Total : 128.0MB", "Used : 128.0MB", "Avail :   0.0MB"}},
        // More free than the nominal size: used goes below zero rather than wrapping.
        {24000000, 20000000, {"Total :  16.0MB", "Used :  -3.1MB", "Avail :  19.1MB"}},
        // Above the table's top the reported total is shown: 256 MiB exactly keeps the table,
        // 512 MiB and 4 GiB memories never show a negative used figure.
        {256u * 1048576, 200u * 1048576, {"Total : 256.0MB", "Used :  56.0MB", "Avail : 200.0MB"}},
        {512u * 1048576, 500u * 1048576, {"Total : 512.0MB", "Used :  12.0MB", "Avail : 500.0MB"}},
        {0xFFFFFFFFu, 0xFFF00000u, {"Total : 4096.0MB", "Used :   1.0MB", "Avail : 4095.0MB"}},
    };
    for (const Case& c : cases) {
        const auto texts = capacityTexts(c.total, c.avail);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(texts[static_cast<std::size_t>(i)], c.texts[i]) << c.total << " " << c.avail;
    }
}

TEST(FormatWait, CardAlwaysOneSecondInternalByNominalSize) {
    struct Case {
        int internal;
        std::uint32_t total;
        std::uint32_t waitMs;
    } cases[] = {
        {1, 16000000, 3000},   {1, 32000000, 5000},   {1, 64000000, 10000}, {1, 96000000, 18000},
        {1, 128000000, 22000}, {1, 256000000, 35000}, {0, 256000000, 1000}, {0, 0, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatWaitMs(c.internal, c.total), c.waitMs) << c.internal << " " << c.total;
}
