// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DesktopTexts.h"

#include "platform/LanguageId.h"

namespace {

constexpr std::size_t NamesShown = 3;

// 'a', 'b', 'c' and the count of the others ("and 4 more" / "외 4개").
std::string namedList(const std::vector<std::string>& names, bool korean) {
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < NamesShown; ++i)
        list += (i == 0 ? "'" : ", '") + names[i] + "'";
    if (names.size() > NamesShown) {
        const std::string more = std::to_string(names.size() - NamesShown);
        list += korean ? " 외 " + more + "개" : " and " + more + " more";
    }
    return list;
}

}  // namespace

std::string notRegularFilesText(const std::vector<std::string>& names, int languageId) {
    const bool korean = languageId == platform::KoreanLanguageId;
    const std::string count = std::to_string(names.size());
    if (names.size() == 1)
        return korean ? namedList(names, true) + "은(는) 일반 파일이 아니므로 다운로드하지 않습니다."
                      : namedList(names, false) + " is not a regular file: it is not downloaded.";
    return korean ? "끌어 놓은 항목 " + count +
                        "개는 일반 파일이 아니므로 다운로드하지 않습니다: " + namedList(names, true) + "."
                  : count + " dropped items are not regular files and are not downloaded: " + namedList(names, false) +
                        ".";
}

std::string followedByPollingText(int languageId) {
    return languageId == platform::KoreanLanguageId
               ? "시스템에 남은 폴더 감시가 없어 폴더의 변경은 2초마다 확인합니다."
               : "The system has no folder watches left: changes to the folders are looked for every 2 seconds.";
}
