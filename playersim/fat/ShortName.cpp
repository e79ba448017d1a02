// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/ShortName.h"

#include <cstring>
#include <string>

namespace playersim {
namespace {

// Makes requested short names valid, gives them numeric tails, compares them and computes their
// checksum. Sanitizing treats base and extension separately, dropping padding and replacing each
// byte that is not allowed, and then deals with the first byte of the whole name. The functions
// work on fixed 11-byte names and return new values, leaving their arguments unchanged.
bool isPadding(std::uint8_t b) { return b == 0x00 || b == 0xFF || b == ' '; }

std::uint8_t validByte(std::uint8_t b) {
    static const char kInvalid[] = "\"*+,./:;<=>?[\\]|";
    if (b >= 'a' && b <= 'z')
        return static_cast<std::uint8_t>(b - 'a' + 'A');
    if (b < 0x20 || b == 0x7F)
        return '_';
    // The size minus 1 keeps the string's closing zero out of the search.
    if (b < 0x80 && std::memchr(kInvalid, b, sizeof kInvalid - 1) != nullptr)
        return '_';
    return b;
}

// Fills name[from, from + length) from the same range of `requested`, padding dropped.
// Returns the number of bytes kept.
std::size_t cleanPart(const ShortName& requested, ShortName& name, std::size_t from, std::size_t length) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t b = requested[from + i];
        if (isPadding(b))
            continue;
        // Kept bytes move up to close gaps: 'a', 0x00, 'b' becomes "AB", and the loop below fills
        // the rest with spaces.
        name[from + kept++] = validByte(b);
    }
    for (std::size_t i = kept; i < length; ++i)
        name[from + i] = ' ';
    return kept;
}

std::uint8_t foldCase(std::uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 32) : b; }

}  // namespace

ShortName sanitizeShortName(const ShortName& requested) {
    ShortName name{};
    if (cleanPart(requested, name, 0, 8) == 0)
        name[0] = '_';
    cleanPart(requested, name, 8, 3);
    // Tested after cleaning, because dropped padding can bring a later 0xE5 to the front.
    if (name[0] == 0xE5)
        name[0] = 0x05;
    return name;
}

ShortName withNumericTail(const ShortName& name, unsigned n) {
    std::string tail = "~" + std::to_string(n);
    std::size_t baseLength = 8;
    while (baseLength > 0 && name[baseLength - 1] == ' ')
        --baseLength;
    // The tail has to fit the 8-byte base, so n may have at most seven digits. "SONG" with 3 keeps
    // 4 bytes and becomes "SONG~3" plus two spaces.
    std::size_t keep = std::min(baseLength, 8 - tail.size());
    ShortName out = name;
    for (std::size_t i = 0; i < tail.size(); ++i)
        out[keep + i] = static_cast<std::uint8_t>(tail[i]);
    for (std::size_t i = keep + tail.size(); i < 8; ++i)
        out[i] = ' ';
    return out;
}

bool sameShortName(const ShortName& a, const ShortName& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i]))
            return false;
    return true;
}

std::uint8_t shortNameChecksum(const ShortName& name) {
    std::uint8_t sum = 0;
    // Rotates the sum right by one bit, then adds the byte modulo 256: a sum of 0x41 turns into
    // 0xA0, and adding 0x42 gives 0xE2.
    for (std::uint8_t b : name)
        sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + b);
    return sum;
}

}  // namespace playersim
