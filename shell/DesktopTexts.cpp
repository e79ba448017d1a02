// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DesktopTexts.h"

#include "platform/LanguageId.h"
#include "transfers/NameList.h"

namespace {

// "a, b, c 외 4개": the first names, then how many more, in Korean.
std::string koreanNameList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < transfers::FirstNamesShown; ++i)
        list += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > transfers::FirstNamesShown)
        list += " 외 " + std::to_string(names.size() - transfers::FirstNamesShown) + "개";
    return list;
}

}  // namespace

std::string notRegularFilesText(const std::vector<std::string>& names, int languageId) {
    const bool korean = languageId == platform::KoreanLanguageId;
    const std::string count = std::to_string(names.size());
    if (names.size() == 1)
        return korean ? names.front() + "은(는) 일반 파일이 아니므로 다운로드하지 않습니다."
                      : names.front() + " is not a regular file: it is not downloaded.";
    return korean
               ? "끌어 놓은 항목 " + count +
                     "개는 일반 파일이 아니므로 다운로드하지 않습니다: " + koreanNameList(names) + "."
               : count + " dropped items are not regular files and are not downloaded: " + transfers::nameList(names) +
                     ".";
}

std::string followedByPollingText(int languageId) {
    return languageId == platform::KoreanLanguageId
               ? "시스템에 남은 폴더 감시가 없어 폴더의 변경은 2초마다 확인합니다."
               : "The system has no folder watches left: changes to the folders are looked for every 2 seconds.";
}

std::string draggedFilesLeftText(const std::string& folder, int languageId) {
    return languageId == platform::KoreanLanguageId
               ? "파일 관리자가 끌어 놓은 파일을 가져가지 않았습니다. 파일은 다음에 끌 때까지 " + folder +
                     " 에 있습니다."
               : "The file manager did not take the dragged files: they are left in " + folder +
                     " until the next drag.";
}
