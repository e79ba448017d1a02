// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads and stores of 16- and 32-bit integers at byte pointers, in either byte order.
// The player's command fields are big-endian; FAT structures, the directory records' name
// units and the device channel's frames are little-endian. Byte by byte, so any alignment
// will do and the host's own order does not matter.

#include <cstdint>

namespace platform {

constexpr std::uint16_t loadBigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(p[0]) << 8 | p[1]);
}

constexpr std::uint32_t loadBigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

constexpr std::uint16_t loadLittleEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | static_cast<unsigned>(p[1]) << 8);
}

constexpr std::uint32_t loadLittleEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The stores keep the low 16 or 32 bits of `value`.
constexpr void storeBigEndian16(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
}

constexpr void storeBigEndian32(std::uint8_t* p, std::uint32_t value) {
    storeBigEndian16(p, value >> 16);
    storeBigEndian16(p + 2, value);
}

constexpr void storeLittleEndian16(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void storeLittleEndian32(std::uint8_t* p, std::uint32_t value) {
    storeLittleEndian16(p, value);
    storeLittleEndian16(p + 2, value >> 16);
}

}  // namespace platform
