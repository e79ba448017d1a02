// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/MemoryChoice.h"

#include <gtest/gtest.h>

using namespace playerlink;

TEST(MemoryChoice, IdentifyResultDecidesTheMemory) {
    struct Case {
        unsigned char presence;
        int current, expected;
        bool card, internal;
    } cases[] = {
        {1, 0, 1, false, true},                               // internal only forces the internal memory
        {2, 1, 0, true, false},                               // card only forces the card
        {3, 0, 0, true, true},                                // both: the choice stays
        {3, 1, 1, true, true},      {0, 0, 0, false, false},  // nothing reported: nothing changes
        {0xFF, 0, 0, false, false},                           // failed identify offers nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.presence));
        EXPECT_EQ(memoryAfterIdentify(c.presence, c.current), c.expected);
        EXPECT_EQ(cardOffered(c.presence), c.card);
        EXPECT_EQ(internalOffered(c.presence), c.internal);
    }
}
