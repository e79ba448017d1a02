// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ID3 fields of a conversion, handed to LAME, which writes them as an ID3v2 tag before
// the audio and an ID3v1 tag after it. Texts are UTF-8: plain ASCII goes into both tags;
// other text goes into the ID3v2 tag as UTF-16 (ID3v1 has no room for it).

#include <string>
#include <vector>

struct lame_global_struct;

namespace soundshift {

constexpr int LastId3Genre = 147;

struct Id3Fields {
    std::string title;
    std::string artist;
    std::string album;
    int year = 0;   // 0: none
    int genre = 0;  // 0 to LastId3Genre; another number: none
    std::string comment;
};

void applyId3Fields(lame_global_struct* lame, const Id3Fields& fields);

// `text` (UTF-8) as UTF-16 with a byte-order mark first and a 0 last; a byte that is not
// part of a UTF-8 sequence becomes U+FFFD.
std::vector<unsigned short> utf16WithByteOrderMark(const std::string& text);

}  // namespace soundshift
