// SPDX-License-Identifier: GPL-3.0-or-later
// The card sector CRC against the published check value and a sector the firmware
// must accept.

#include "PlayerExchanges.h"
#include "link/SectorCrc.h"

#include <gtest/gtest.h>

TEST(CardSectorCrc, MatchesTheXmodemCheckValue) {
    const std::string check = "123456789";
    EXPECT_EQ(playerlink::usMMCGetCRC16id(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0x31C3);
}

TEST(CardSectorCrc, AgreesWithABitwiseComputationOnWholeSectors) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const simtest::Bytes sector = simtest::patternBytes(512, seed);
        EXPECT_EQ(playerlink::usMMCGetCRC16id(sector.data(), 512), simtest::crcXmodem(sector.data(), 512));
    }
    const simtest::Bytes zeros(512, 0);
    EXPECT_EQ(playerlink::usMMCGetCRC16id(zeros.data(), 512), 0);
}
