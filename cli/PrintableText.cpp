// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PrintableText.h"

#include <cstddef>

namespace cli {

namespace {

// Walks a text once from front to back and copies what a terminal can show, replacing the rest by
// escapes. ASCII bytes are decided one at a time; from 0x80 up, sequenceLength() decides whether a
// whole UTF-8 sequence is copied or octal() writes its bytes. Octal escapes have three digits, so
// a digit following in the text cannot be read as part of one: ESC, 0x1B, becomes \033.
void octal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// The length of the well-formed UTF-8 sequence at text[at] of two bytes or more, 0 when there
// is none there.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so none of
    // them counts as a lead byte.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned long code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // E0 80 AF decodes to 0x2F, which needs one byte, and is refused. Two-byte forms need no test
    // because their lead starts at C2.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF)
        return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            switch (byte) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            // Doubling the backslash keeps a name that really holds a backslash and an "n"
            // distinct from one holding a newline.
            case '\\': out += "\\\\"; break;
            default:
                if (byte < 0x20 || byte == 0x7F)
                    octal(out, byte);
                else
                    out += static_cast<char>(byte);
            }
            ++at;
            continue;
        }
        const std::size_t length = sequenceLength(text, at);
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
        const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (length == 0 || c1) {
            // A malformed byte is escaped alone, so the scan resumes at the very next byte and can
            // still find a good sequence there. A C1 control is escaped whole: C2 9B becomes
            // \302\233.
            const std::size_t bytes = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < bytes; ++i)
                octal(out, static_cast<unsigned char>(text[at + i]));
            at += bytes;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

}  // namespace cli
