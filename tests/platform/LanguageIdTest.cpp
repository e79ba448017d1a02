// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LanguageId.h"

#include <gtest/gtest.h>

// Maps locale names to Windows language ids: Korean with or without a territory gives 1042, zh_CN
// gives 2052, and the others tried, zh_TW, empty and null among them, fall back to 1033.
TEST(LanguageId, OnlyKoreanLocalesGiveKoreanAndPrcChineseGives2052) {
    struct Case {
        const char* locale;
        int id;
    } cases[] = {
        {"ko_KR.UTF-8", 1042}, {"ko", 1042}, {"zh_CN.UTF-8", 2052}, {"zh_TW.UTF-8", 1033}, {"en_US.UTF-8", 1033},
        {"C.UTF-8", 1033},     {"", 1033},   {nullptr, 1033},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::languageIdFromLocale(c.locale), c.id) << (c.locale ? c.locale : "(null)");
}
