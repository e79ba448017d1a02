/*
 * Reads and writes 16- and 32-bit values byte by byte, lowest byte first, so neither the host's
 * byte order nor the alignment of `p` matters.
 */
#pragma once
// Little-endian fields of on-disk FAT structures.

#include <cstdint>

namespace playersim {

inline std::uint16_t getLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t getLe32(const std::uint8_t* p) {
    // Each byte is widened to unsigned first, so p[3] << 24 cannot overflow an int.
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
inline void putLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putLe32(std::uint8_t* p, std::uint32_t v) {
    putLe16(p, v);
    putLe16(p + 2, v >> 16);
}

}  // namespace playersim
