// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/TransferTexts.h"

#include "platform/LanguageId.h"

namespace transfers {

namespace {
// Builds the box texts from the quoted file name and a fixed sentence; a language id other than
// KoreanLanguageId gets the English wording.
bool korean(int languageId) { return languageId == platform::KoreanLanguageId; }
std::string quoted(const std::string& name) { return "'" + name + "'"; }
}  // namespace

std::string unsafeNameText(const std::string& name, int languageId) {
    return quoted(name) + (korean(languageId) ? " 이름으로는 PC에 파일을 만들 수 없습니다.!"
                                              : " cannot be used as a file name on the PC.!");
}

std::string pcWriteFailText(const std::string& name, const std::string& cause, int languageId) {
    // With the name A.MP3 and the cause "disk full" the English text is 'A.MP3' could not be
    // written to the PC (disk full).! and an empty cause drops the brackets as well.
    return quoted(name) +
           (korean(languageId) ? " 파일을 PC에 저장하지 못했습니다" : " could not be written to the PC") +
           (cause.empty() ? "" : " (" + cause + ")") + ".!";
}

std::string playerReplyFailText(const std::string& name, int languageId) {
    return quoted(name) +
           (korean(languageId) ? " 파일을 Player에서 읽지 못했습니다.!" : " could not be read from the player.!");
}

}  // namespace transfers
