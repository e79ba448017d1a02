// SPDX-License-Identifier: GPL-3.0-or-later
// The byte-order loads and stores: each order puts the bytes where the other order does
// not, every bit of a value survives the round trip, and the stores touch only their bytes.

#include "platform/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Bytes = std::array<std::uint8_t, 6>;

// The four bytes of 0x12345678 in each order, stored at offset 1 of a buffer filled with 0xEE.
constexpr Bytes storedBig32() {
    Bytes b{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    platform::storeBigEndian32(b.data() + 1, 0x12345678u);
    return b;
}
constexpr Bytes storedLittle32() {
    Bytes b{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    platform::storeLittleEndian32(b.data() + 1, 0x12345678u);
    return b;
}

static_assert(storedBig32() == Bytes{0xEE, 0x12, 0x34, 0x56, 0x78, 0xEE});
static_assert(storedLittle32() == Bytes{0xEE, 0x78, 0x56, 0x34, 0x12, 0xEE});

TEST(ByteOrder, SixteenBitFieldsKeepTheLowBitsInTheirOrder) {
    std::array<std::uint8_t, 4> b{0xEE, 0xEE, 0xEE, 0xEE};
    platform::storeBigEndian16(b.data() + 1, 0xABCDEFu);  // only the low 16 bits go
    EXPECT_EQ(b, (std::array<std::uint8_t, 4>{0xEE, 0xCD, 0xEF, 0xEE}));
    EXPECT_EQ(platform::loadBigEndian16(b.data() + 1), 0xCDEF);
    EXPECT_EQ(platform::loadLittleEndian16(b.data() + 1), 0xEFCD);
    platform::storeLittleEndian16(b.data() + 1, 0xCDEFu);
    EXPECT_EQ(b, (std::array<std::uint8_t, 4>{0xEE, 0xEF, 0xCD, 0xEE}));
}

TEST(ByteOrder, TopBitsSurviveTheRoundTrip) {
    // Values whose high byte has its top bit set: a load through a signed int would lose them.
    for (const std::uint32_t value : {0x00000000u, 0x80000001u, 0xFFFFFFFFu, 0xFF00FF00u, 0x7FFFFFFFu}) {
        std::array<std::uint8_t, 4> b{};
        platform::storeBigEndian32(b.data(), value);
        EXPECT_EQ(platform::loadBigEndian32(b.data()), value);
        platform::storeLittleEndian32(b.data(), value);
        EXPECT_EQ(platform::loadLittleEndian32(b.data()), value);
        platform::storeBigEndian16(b.data(), value);
        EXPECT_EQ(platform::loadBigEndian16(b.data()), value & 0xFFFF);
        platform::storeLittleEndian16(b.data(), value);
        EXPECT_EQ(platform::loadLittleEndian16(b.data()), value & 0xFFFF);
    }
}

}  // namespace
