// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SectorCrc.h"

#include <array>

namespace playerlink {

namespace {

// Computes the sector checksum a byte at a time, each step shifting the running value and mixing
// in one entry of a table built at compile time.
constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        // The byte starts in the top half, so its highest bit is tested first. Byte 1 reaches
        // 0x8000 after seven shifts, and the eighth step leaves 0x1021 in its entry.
        std::uint16_t crc = static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[byte] = crc;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> Table = makeTable();

}  // namespace

std::uint16_t usMMCGetCRC16id(const std::uint8_t* data, std::size_t length) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i)
        crc = static_cast<std::uint16_t>((crc << 8) ^ Table[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

}  // namespace playerlink
