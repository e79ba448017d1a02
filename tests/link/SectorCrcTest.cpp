// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SectorCrc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Checks the CRC over the nine-digit XMODEM check string and over a 512-byte sector with the
// length left to its default.
TEST(SectorCrc, PublishedCheckValueOfXmodem) {
    const char* check = "123456789";
    EXPECT_EQ(playerlink::usMMCGetCRC16id(reinterpret_cast<const std::uint8_t*>(check), std::strlen(check)), 0x31C3);
}

TEST(SectorCrc, OneBitChangesTheSectorCrc) {
    std::vector<std::uint8_t> sector(512, 0);
    EXPECT_EQ(playerlink::usMMCGetCRC16id(sector.data()), 0x0000);
    // The lowest bit of the last byte leaves just the polynomial, 0x1021, so the default length
    // must take in byte 511 and end there.
    sector[511] = 1;
    EXPECT_EQ(playerlink::usMMCGetCRC16id(sector.data()), 0x1021);
}
