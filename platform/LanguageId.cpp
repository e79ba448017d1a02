#include "platform/LanguageId.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform {

namespace {
std::optional<int>& overrideId() {
    static std::optional<int> id;
    return id;
}
}  // namespace

int languageIdFromLocale(const char* locale) {
    if (!locale)
        return 1033;
    if (std::strncmp(locale, "ko", 2) == 0)
        return 1042;
    if (std::strncmp(locale, "zh_CN", 5) == 0)
        return 2052;
    return 1033;
}

int systemLanguageId() {
    if (overrideId())
        return *overrideId();
    static const int fromLocale = [] {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            if (value && *value)
                return languageIdFromLocale(value);
        }
        return 1033;
    }();
    return fromLocale;
}

void setSystemLanguageId(int id) { overrideId() = id; }

}  // namespace platform
