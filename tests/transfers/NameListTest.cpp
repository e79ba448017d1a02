// SPDX-License-Identifier: GPL-3.0-or-later
// Many files named in one line: the first few names, then how many more.

#include "transfers/NameList.h"

#include <gtest/gtest.h>

using transfers::nameList;

TEST(NameList, NamesTheFirstFewAndCountsTheRest) {
    struct Case {
        std::vector<std::string> names;
        std::size_t shown;
        std::string text;
    };
    const Case cases[] = {
        {{}, 3, ""},
        {{"a.mp3"}, 3, "a.mp3"},
        {{"a.mp3", "b.mp3"}, 3, "a.mp3 and b.mp3"},
        {{"a.mp3", "b.mp3", "c.mp3"}, 3, "a.mp3, b.mp3 and c.mp3"},
        {{"a.mp3", "b.mp3", "c.mp3", "d.mp3"}, 3, "a.mp3, b.mp3, c.mp3 and 1 more"},
        {{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}, 2, "a.mp3, b.mp3 and 3 more"},
        {{"a.mp3", "b.mp3"}, 0, "a.mp3 and 1 more"},  // one name at least
        // Names are shown as they are, separators inside them too.
        {{"x, y.mp3", "p and q.mp3"}, 3, "x, y.mp3 and p and q.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.names));
        EXPECT_EQ(nameList(c.names, c.shown), c.text);
    }
}
