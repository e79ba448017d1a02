#pragma once
// The system default language id, from the locale (LC_ALL, LC_MESSAGES, LANG, first set
// wins): Korean gives 1042, Chinese (PRC) 2052, anything else 1033. Read once and kept
// process-wide; tests and the command line may set it.

namespace platform {

int systemLanguageId();
void setSystemLanguageId(int id);  // overrides what the locale said
int languageIdFromLocale(const char* locale);

}  // namespace platform
