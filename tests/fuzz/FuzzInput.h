// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: the fuzzer's bytes as a buffer of exactly the size a decoder
// reads (so a read past it is caught), and a check that ends the run on a broken rule.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace fuzzinput {

// The first `size` bytes of the input in a heap buffer of exactly `size` bytes; an input
// shorter than that is padded with zeros, as the link's zero-filled reply buffers are.
inline std::vector<unsigned char> fixedBuffer(const std::uint8_t* data, std::size_t dataSize, std::size_t size) {
    std::vector<unsigned char> buffer(size, 0);
    std::copy_n(data, std::min(dataSize, size), buffer.begin());
    return buffer;
}

// Ends the run (the fuzzer keeps the input as a crash) when a decoder broke its own rule.
inline void require(bool holds, const char* rule) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", rule);
    std::abort();
}

// Whether `text` is well-formed UTF-8 (no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF).
inline bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            point = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            point = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            point = lead & 0x07u;
        } else {
            return false;
        }
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = point << 6 | (next & 0x3Fu);
        }
        const std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (point < smallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace fuzzinput
