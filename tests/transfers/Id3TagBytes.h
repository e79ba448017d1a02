// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ID3v2 tags built byte by byte for the tests, so that a test decides where the tag ends
// (its parity, its padding, a footer) and where a picture's bytes lie.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace transfertest {

struct Id3Frame {
    std::string id;  // four letters: "TIT2", "APIC"
    std::vector<std::uint8_t> body;
};

// A text frame's body (Latin-1).
std::vector<std::uint8_t> id3Text(const std::string& text);
// An attached picture's body: its MIME type, kind (3: front cover, 4: back cover),
// description and the picture file's bytes.
std::vector<std::uint8_t> id3Picture(const std::string& mime, std::uint8_t kind, const std::string& description,
                                     const std::vector<std::uint8_t>& picture);

struct Id3Tag {
    int major = 3;                // 3 or 4: frame sizes are plain in v2.3, syncsafe in v2.4
    bool extendedHeader = false;  // the smallest one of the version, no flags set
    std::vector<Id3Frame> frames;
    std::size_t padding = 0;  // zero bytes behind the frames, counted by the tag
    bool footer = false;      // v2.4 only
};

// The tag's bytes: header, extended header, frames, padding and footer.
std::vector<std::uint8_t> id3TagBytes(const Id3Tag& tag);

}  // namespace transfertest
