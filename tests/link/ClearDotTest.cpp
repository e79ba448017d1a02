// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ClearDot.h"

#include <gtest/gtest.h>

TEST(ClearDot, RemovesTheLastDotAfterTheFirstCharacter) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"SONG    .MP3", "SONG    MP3"},  // the usual 12-character text: dot at 8
        {"A.B.C", "A.BC"},                // only the last dot goes
        {".ABC", ".ABC"},                 // a dot in first place is not looked at
        {"SO", "SO"},                     // no dot: unchanged (a NUL cut the short name)
        {"", ""},
        {"X.", "X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playerlink::ClearDot(c.text), c.expected) << c.text;
}
