// SPDX-License-Identifier: GPL-3.0-or-later
#include "Id3TagBytes.h"

#include <stdexcept>

namespace transfertest {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Assembles a complete ID3v2.3 or v2.4 tag in memory. id3Text and id3Picture make frame bodies,
// which the caller puts into an Id3Tag, and id3TagBytes joins them. The body is built first
// because the header in front of it, and the footer behind it, must state its size.
void putSyncsafe(Bytes& out, std::size_t value) {
    // Seven bits per byte, highest group first: 257 = 2 x 128 + 1 becomes 0, 0, 2, 1. Bits above
    // the 28th are lost.
    for (int shift = 21; shift >= 0; shift -= 7)
        out.push_back(static_cast<std::uint8_t>(value >> shift & 0x7F));
}

void putBigEndian(Bytes& out, std::size_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift & 0xFF));
}

void append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// Header and footer share this ten-byte layout and differ only in the three magic letters.
Bytes header(const char* magic, const Id3Tag& tag, std::uint8_t flags, std::size_t size) {
    Bytes out;
    append(out, magic);
    out.push_back(static_cast<std::uint8_t>(tag.major));
    out.push_back(0);
    out.push_back(flags);
    putSyncsafe(out, size);
    return out;
}

}  // namespace

Bytes id3Text(const std::string& text) {
    Bytes body{0};  // Latin-1
    append(body, text);
    return body;
}

// The zero bytes end the MIME type and the description, so neither text may contain one. The
// picture needs no end mark, as it runs to the end of the frame.
Bytes id3Picture(const std::string& mime, std::uint8_t kind, const std::string& description, const Bytes& picture) {
    Bytes body{0};
    append(body, mime);
    body.push_back(0);
    body.push_back(kind);
    append(body, description);
    body.push_back(0);
    body.insert(body.end(), picture.begin(), picture.end());
    return body;
}

Bytes id3TagBytes(const Id3Tag& tag) {
    if (tag.major != 3 && tag.major != 4)
        throw std::invalid_argument("ID3v2." + std::to_string(tag.major) + " tags are not built here");
    if (tag.footer && tag.major != 4)
        throw std::invalid_argument("only an ID3v2.4 tag has a footer");
    Bytes body;
    if (tag.extendedHeader) {
        // v2.3: size 6 (itself not counted), two flag bytes, the padding size. v2.4: size 6
        // (itself counted), one flag byte, no flags.
        if (tag.major == 3) {
            putBigEndian(body, 6);
            body.insert(body.end(), {0, 0});
            putBigEndian(body, tag.padding);
        } else {
            putSyncsafe(body, 6);
            body.insert(body.end(), {1, 0});
        }
    }
    for (const Id3Frame& frame : tag.frames) {
        append(body, frame.id);
        // A body of 200 bytes is sized 0, 0, 0, 200 in v2.3 but 0, 0, 1, 72 in v2.4.
        if (tag.major == 3)
            putBigEndian(body, frame.body.size());
        else
            putSyncsafe(body, frame.body.size());
        body.insert(body.end(), {0, 0});
        body.insert(body.end(), frame.body.begin(), frame.body.end());
    }
    body.resize(body.size() + tag.padding, 0);
    const std::uint8_t flags = static_cast<std::uint8_t>((tag.extendedHeader ? 0x40 : 0) | (tag.footer ? 0x10 : 0));
    // The size leaves out header and footer: a 5-byte frame body with its 10-byte frame header and
    // 10 bytes of padding declares 25, and the tag with a footer is 45 bytes long.
    Bytes out = header("ID3", tag, flags, body.size());
    out.insert(out.end(), body.begin(), body.end());
    if (tag.footer) {
        const Bytes footer = header("3DI", tag, flags, body.size());
        out.insert(out.end(), footer.begin(), footer.end());
    }
    return out;
}

}  // namespace transfertest
