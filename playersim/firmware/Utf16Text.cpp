// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/Utf16Text.h"

namespace playersim {

std::string utf16ToUtf8(const std::vector<std::uint16_t>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t c = units[i];
        // Both halves of a pair must be present before they are joined. D83D DE00 gives 10000 +
        // (3D shifted left by 10) + 200, all in hex, which is 1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // Skips the low half, which would otherwise be read again as a lone surrogate.
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate
        }
        // Picks the shortest UTF-8 form that holds the code point: U+20AC falls in the three-byte
        // range and becomes E2 82 AC.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Needs 11 readable bytes and no terminator. The padding spaces stay, so the text is always 12
// characters long.
std::string shortNameText(const std::uint8_t* name11) {
    std::string text;
    for (int i = 0; i < 11; ++i) {
        if (i == 8)
            text += '.';
        const std::uint8_t b = name11[i];
        // Bytes outside printable ASCII become question marks, which keeps control characters out
        // of the log.
        text += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '?';
    }
    return text;
}

}  // namespace playersim
