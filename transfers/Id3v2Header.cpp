// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/Id3v2Header.h"

namespace transfers {

namespace {
constexpr std::size_t SizeAt = 6;  // the four size bytes, most significant first
constexpr std::uint32_t LargestSize = (1u << 28) - 1;
}  // namespace

std::optional<Id3v2Header> readId3v2Header(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < Id3v2HeaderSize || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3')
        return std::nullopt;
    if (bytes[3] < 2 || bytes[3] > 4 || bytes[4] == 0xFF)
        return std::nullopt;
    Id3v2Header header;
    header.major = bytes[3];
    header.flags = bytes[5];
    for (std::size_t i = SizeAt; i < Id3v2HeaderSize; ++i) {
        if (bytes[i] >= 0x80)
            return std::nullopt;
        header.size = header.size << 7 | bytes[i];
    }
    return header;
}

bool declareId3v2Size(std::span<std::uint8_t> bytes, std::uint32_t size) {
    const std::optional<Id3v2Header> header = readId3v2Header(bytes);
    if (!header || size > LargestSize)
        return false;
    for (std::size_t i = Id3v2HeaderSize; i-- > SizeAt; size >>= 7)
        bytes[i] = static_cast<std::uint8_t>(size & 0x7F);
    if (header->hasFooter())
        bytes[5] = static_cast<std::uint8_t>(header->flags & ~Id3v2FooterFlag);
    return true;
}

}  // namespace transfers
