// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ID3v2 tag header an MP3 may begin with: "ID3", the major version and revision, a
// flags byte and the size of the tag behind the 10-byte header as four 7-bit bytes. A
// decoder skips that many bytes (and a 10-byte footer when a v2.4 tag flags one) before
// it looks for the first frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace transfers {

constexpr std::size_t Id3v2HeaderSize = 10;
constexpr std::uint8_t Id3v2FooterFlag = 0x10;  // v2.4: a copy of the header ends the tag

struct Id3v2Header {
    std::uint8_t major = 0;
    std::uint8_t flags = 0;
    std::uint32_t size = 0;  // the tag's bytes behind the header, footer not counted

    bool hasFooter() const { return major == 4 && (flags & Id3v2FooterFlag) != 0; }
    // The offset of the first byte behind the whole tag, when the header starts the file.
    std::uint64_t end() const { return Id3v2HeaderSize + size + (hasFooter() ? Id3v2HeaderSize : 0); }
};

// The header at the start of `bytes`, when it is a real one: "ID3", major version 2 to 4,
// a revision below 0xFF and every size byte below 0x80.
std::optional<Id3v2Header> readId3v2Header(std::span<const std::uint8_t> bytes);

// When `bytes` start with a real header, makes it declare a tag of `size` bytes behind
// the header, without a footer (the flag is cleared); an extended header and the tag's
// other bytes stay as they are. False, and nothing changed, without a header.
bool declareId3v2Size(std::span<std::uint8_t> bytes, std::uint32_t size);

}  // namespace transfers
