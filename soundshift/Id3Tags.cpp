// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/Id3Tags.h"

#include <algorithm>
#include <lame/lame.h>

namespace soundshift {

namespace {

// Hands the tag fields to LAME, choosing the call by the text: ASCII goes through the plain
// setters, other text is decoded from UTF-8 and passed as UTF-16. Malformed input never fails;
// each bad sequence becomes a replacement character. Empty texts and numbers out of range leave
// their field unset.
constexpr unsigned short ByteOrderMark = 0xFEFF;
constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t LastCodePoint = 0x10FFFF;

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The code point starting at text[i], advancing i; Replacement for a malformed sequence.
char32_t nextCodePoint(const std::string& text, std::size_t& i) {
    // At least this byte is consumed whatever follows, so the caller's loop always ends.
    const auto lead = static_cast<unsigned char>(text[i++]);
    int more = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length; a lower result is an overlong form, such as
    // C0 80 for 0, and is replaced.
    char32_t least = 0;
    if (lead < 0x80)
        return lead;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        return Replacement;
    }
    for (; more > 0; --more) {
        // The byte that breaks the sequence is not consumed and starts the next character: C3 41
        // gives the replacement, then "A".
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return Replacement;
        // Each following byte adds six bits: for C3 A9, 3 shifted by six plus 0x29 is 0xE9.
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return cp < least || cp > LastCodePoint || surrogate ? Replacement : cp;
}

// Sets one text field: `latin` writes both tags, `frameId` the ID3v2 frame for other text.
void setText(lame_t lame, const std::string& text, void (*latin)(lame_t, const char*), const char* frameId) {
    if (text.empty())
        return;
    if (isAscii(text)) {
        latin(lame, text.c_str());
        return;
    }
    const std::vector<unsigned short> wide = utf16WithByteOrderMark(text);
    id3tag_set_textinfo_utf16(lame, frameId, wide.data());
}

}  // namespace

std::vector<unsigned short> utf16WithByteOrderMark(const std::string& text) {
    std::vector<unsigned short> wide{ByteOrderMark};
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = nextCodePoint(text, i);
        if (cp < 0x10000) {
            wide.push_back(static_cast<unsigned short>(cp));
        } else {
            // Splits 20 bits into a surrogate pair: 0x1F600 leaves 0xF600, whose upper ten bits
            // give D83D and lower ten DE00.
            const char32_t above = cp - 0x10000;
            wide.push_back(static_cast<unsigned short>(0xD800 + (above >> 10)));
            wide.push_back(static_cast<unsigned short>(0xDC00 + (above & 0x3FF)));
        }
    }
    // LAME gets a bare pointer without a length, so the text must end in a zero.
    wide.push_back(0);
    return wide;
}

void applyId3Fields(lame_global_struct* lame, const Id3Fields& fields) {
    // Resets the tag data, so it must come before the setters.
    id3tag_init(lame);
    id3tag_add_v2(lame);
    setText(lame, fields.title, id3tag_set_title, "TIT2");
    setText(lame, fields.artist, id3tag_set_artist, "TPE1");
    setText(lame, fields.album, id3tag_set_album, "TALB");
    if (fields.year > 0)
        id3tag_set_year(lame, std::to_string(fields.year).c_str());
    if (fields.genre >= 0 && fields.genre <= LastId3Genre)
        id3tag_set_genre(lame, std::to_string(fields.genre).c_str());
    if (fields.comment.empty())
        return;
    if (isAscii(fields.comment)) {
        id3tag_set_comment(lame, fields.comment.c_str());
    } else {
        // A comment frame without a description, in no particular language.
        const std::vector<unsigned short> noDescription = utf16WithByteOrderMark({});
        const std::vector<unsigned short> wide = utf16WithByteOrderMark(fields.comment);
        id3tag_set_comment_utf16(lame, "XXX", noDescription.data(), wide.data());
    }
}

}  // namespace soundshift
