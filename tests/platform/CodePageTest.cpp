// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, SystemLanguagePicksTheCodePage) {
    EXPECT_EQ(ansiCodePage(1042), 949);
    EXPECT_EQ(ansiCodePage(1033), 1252);
    EXPECT_EQ(ansiCodePage(2052), 1252);
}

TEST(CodePage, NamesConvertBothWays) {
    // "가.mp3": the Hangul syllable is two bytes in code page 949.
    const std::u16string korean = u"\uAC00.mp3";
    const std::string bytes = utf16ToCodePage(korean, 949);
    EXPECT_EQ(bytes, std::string("\xB0\xA1.mp3"));
    EXPECT_EQ(codePageToUtf16(bytes, 949), korean);
    EXPECT_EQ(utf16ToCodePage(u"caf\u00E9", 1252), std::string("caf\xE9"));
    EXPECT_EQ(utf8ToUtf16("caf\xC3\xA9"), u"caf\u00E9");
    EXPECT_EQ(utf16ToUtf8(u"\uAC00"), "\xEA\xB0\x80");
}

TEST(CodePage, WhatCannotBeConvertedIsReplacedAndTheRestKept) {
    struct Case {
        std::u16string text;
        int codePage;
        std::string expected;
    } cases[] = {
        {u"a\uAC00b", 1252, "a_b"},     // Hangul has no place in 1252
        {u"x\U0001F600y", 949, "x_y"},  // a surrogate pair is one character
        {u"x\xD800y", 1252, "x_y"},     // a lone high surrogate: only it goes
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf16ToCodePage(c.text, c.codePage), c.expected);
    EXPECT_EQ(utf16ToUtf8(u"a\xD800"
                          u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(codePageToUtf16("a\xFF"
                              "b",
                              949),
              u"a\uFFFD"
              u"b");
}
