// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test data that differs from seed to seed and from byte to byte, so that a byte out of
// place shows. The one generator every suite uses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// `size` bytes of the pattern of `seed`.
inline std::vector<std::uint8_t> patternBytes(std::size_t size, unsigned seed = 1) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return bytes;
}

// The same bytes as text, for files written and compared as strings.
inline std::string patterned(std::size_t size, unsigned seed) {
    const std::vector<std::uint8_t> bytes = patternBytes(size, seed);
    return {bytes.begin(), bytes.end()};
}

}  // namespace testsupport
