// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LanguageId.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform {

// Maps a locale name to a language id by its first letters, and keeps the answer for the process's
// own locale after the first call.
int languageIdFromLocale(const char* locale) {
    if (!locale)
        return EnglishLanguageId;
    if (std::strncmp(locale, "ko", 2) == 0)
        return KoreanLanguageId;
    // The country is part of the comparison, so zh_TW falls through to English.
    if (std::strncmp(locale, "zh_CN", 5) == 0)
        return ChinesePrcLanguageId;
    return EnglishLanguageId;
}

int systemLanguageId() {
    static const int fromLocale = [] {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // An empty variable passes the choice on to the next one, but LC_ALL=C ends the search
            // with English even when LANG is ko_KR.
            if (value && *value)
                return languageIdFromLocale(value);
        }
        return EnglishLanguageId;
    }();
    return fromLocale;
}

}  // namespace platform
