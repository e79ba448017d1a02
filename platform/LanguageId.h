// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system default language id, from the locale (LC_ALL, LC_MESSAGES, LANG, first set
// wins): Korean gives KoreanLanguageId, Chinese (PRC) ChinesePrcLanguageId, anything else
// EnglishLanguageId. The locale is read once; what a program works with is the language
// its hub holds, which starts from this and which tests set per hub.

namespace platform {

constexpr int EnglishLanguageId = 1033;     // English (United States)
constexpr int KoreanLanguageId = 1042;      // Korean
constexpr int ChinesePrcLanguageId = 2052;  // Chinese (PRC)

[[nodiscard]] int systemLanguageId();
[[nodiscard]] int languageIdFromLocale(const char* locale);

}  // namespace platform
