// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code-page conversion for names that travel to and from the player. The player keeps
// names in the Windows code page of the system language (949 on Korean systems, 1252
// otherwise); PC file names on Linux are UTF-8; long names are UTF-16.

#include <string>
#include <string_view>

namespace platform {

constexpr int KoreanAnsiCodePage = 949;
constexpr int WesternAnsiCodePage = 1252;

// The Windows code page of a system language id: 949 for Korean, 1252 otherwise.
[[nodiscard]] int ansiCodePage(int languageId);

// UTF-16 to bytes of `codePage`; a character the code page cannot hold becomes '_'.
std::string utf16ToCodePage(std::u16string_view text, int codePage);
// Bytes of `codePage` to UTF-16; an undecodable byte becomes U+FFFD.
std::u16string codePageToUtf16(std::string_view bytes, int codePage);

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// UTF-16 to bytes of one code page, for many texts in a row (a sort's keys): the converter
// is opened once. Gives what utf16ToCodePage gives.
class CodePageEncoder {
public:
    explicit CodePageEncoder(int codePage);
    ~CodePageEncoder();
    CodePageEncoder(const CodePageEncoder&) = delete;
    CodePageEncoder& operator=(const CodePageEncoder&) = delete;

    std::string encode(std::u16string_view text);

private:
    void* converter_;  // the iconv handle; (void*)-1 when the code page is unknown
};

}  // namespace platform
