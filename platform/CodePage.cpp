// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CodePage.h"

#include "platform/ByteOrder.h"
#include "platform/LanguageId.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <string>
#include <vector>

namespace platform {

namespace {

// Converts text between UTF-16, UTF-8 and the Windows code pages through iconv. The free functions
// go through convert(), which opens and closes a converter for each call, while CodePageEncoder
// keeps one open for its lifetime. Both rely on convertWith() for the loop and the replacement of
// characters that fail. UTF-16 goes in and out as bytes: asBytes() views the units in place,
// without a copy, and fromBytes() joins each pair of bytes into a unit again.
std::string iconvName(int codePage) {
    if (codePage == 65001)
        return "UTF-8";
    return "CP" + std::to_string(codePage);
}

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// Converts `input` with the open converter `cd`, one input character at a time on failure,
// so that a character the target cannot hold is replaced and the rest still converts. The
// converter is back in its initial state afterwards.
std::string convertWith(iconv_t cd, std::string_view input, std::size_t inputUnit, std::string_view replacement) {
    // Without a converter the whole text, whatever its length, becomes a single replacement.
    if (cd == NoConverter)
        return std::string(replacement);
    std::string out;
    // The 16 spare bytes give even a one-byte input room for a whole output character, so a turn
    // that ends with E2BIG has still moved forward.
    std::vector<char> buffer(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        std::size_t r = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // iconv moves `in` and `outPtr` past what it converted even when it then fails, so the
        // good part is saved before the error is looked at.
        out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace one input character and go on.
            std::size_t skip = inputUnit;
            // In little-endian units the high byte comes second. U+1F600 is D83D DE00, in bytes 3D
            // D8 00 DE, so in[1] is D8 and in[3] is DE: four bytes are skipped for one
            // replacement.
            if (inputUnit == 2 && inLeft >= 4) {
                const auto hi = static_cast<unsigned char>(in[1]);
                const auto nextHi = static_cast<unsigned char>(in[3]);
                if (hi >= 0xD8 && hi <= 0xDB && nextHi >= 0xDC && nextHi <= 0xDF)
                    skip = 4;  // a whole surrogate pair is one character
            }
            // A lone last byte of two-byte input would otherwise take `inLeft` below zero, which
            // wraps to a huge count.
            if (skip > inLeft)
                skip = inLeft;
            in += skip;
            inLeft -= skip;
            out.append(replacement);
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // The call with no input writes out what iconv may still hold back and resets the converter,
    // which lets CodePageEncoder use it for the next text.
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
    return out;
}

std::string convert(const std::string& from, const std::string& to, std::string_view input, std::size_t inputUnit,
                    std::string_view replacement) {
    iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
    std::string out = convertWith(cd, input, inputUnit, replacement);
    if (cd != NoConverter)
        ::iconv_close(cd);
    return out;
}

std::string_view asBytes(std::u16string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}

std::u16string fromBytes(const std::string& bytes) {
    // The division drops an odd last byte.
    std::u16string out(bytes.size() / 2, u'\0');
    const auto* units = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(loadLittleEndian16(units + 2 * i));
    return out;
}

const std::string_view ReplacementUtf16LE("\xFD\xFF", 2);

}  // namespace

int ansiCodePage(int languageId) { return languageId == KoreanLanguageId ? KoreanAnsiCodePage : WesternAnsiCodePage; }

std::string utf16ToCodePage(std::u16string_view text, int codePage) {
    return convert("UTF-16LE", iconvName(codePage), asBytes(text), 2, "_");
}

// Skipping goes by single bytes here, so two undecodable bytes in a row give two U+FFFD.
std::u16string codePageToUtf16(std::string_view bytes, int codePage) {
    return fromBytes(convert(iconvName(codePage), "UTF-16LE", bytes, 1, ReplacementUtf16LE));
}

std::u16string utf8ToUtf16(std::string_view text) {
    return fromBytes(convert("UTF-8", "UTF-16LE", text, 1, ReplacementUtf16LE));
}

// The replacement is U+FFFD written in UTF-8, three bytes.
std::string utf16ToUtf8(std::u16string_view text) {
    return convert("UTF-16LE", "UTF-8", asBytes(text), 2, "\xEF\xBF\xBD");
}

// A failed open is not reported here; it shows in encode(), which then gives "_" for any text.
CodePageEncoder::CodePageEncoder(int codePage) : converter_(::iconv_open(iconvName(codePage).c_str(), "UTF-16LE")) {}

CodePageEncoder::~CodePageEncoder() {
    if (static_cast<iconv_t>(converter_) != NoConverter)
        ::iconv_close(static_cast<iconv_t>(converter_));
}

std::string CodePageEncoder::encode(std::u16string_view text) {
    // Both player code pages hold ASCII as it is: most names need no converter at all.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
    // With no converter even ASCII text goes on to convertWith(), so that the result stays the
    // same as utf16ToCodePage() gives.
    if (ascii && static_cast<iconv_t>(converter_) != NoConverter)
        return std::string(text.begin(), text.end());
    return convertWith(static_cast<iconv_t>(converter_), asBytes(text), 2, "_");
}

}  // namespace platform
