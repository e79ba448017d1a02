// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/MessageTexts.h"

#include "platform/LanguageId.h"

namespace playerfiles {

namespace {
// Supplies the program title and the message-box texts in one of two languages. A MessageTexts
// starts with empty strings, so ConvertMsg has to run before its texts are shown; calling it again
// switches the language. applicationTitle returns the same title without needing a filled struct.
constexpr const char* TitleText = "jxw Tessaron Zerivod Arora Doredod (Ver 1.26)";
}  // namespace

// The string is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::string& applicationTitle() {
    static const std::string title = TitleText;
    return title;
}

// A new text has to be assigned in both language branches: left out of one, it would stay empty or
// keep the other language's wording after a second call.
void MessageTexts::ConvertMsg(int langid) {
    AppTitle = TitleText;
    if (langid == platform::KoreanLanguageId) {
        szMsgFormatQ = " 모든 파일이 삭제됩니다.\n\n포맷을 하시겠습니까?";
        szMsgFormatComplete = "포맷을 완료하였습니다.";
        szMsgFormatFail = "파일 초기화를 실패했습니다.";
        szMsgDeleteComplete = "파일을 삭제 하였습니다.";
        szMsgDeleteFail = "파일 삭제를 실패했습니다.";
        szMsgDownLoadComplete = "파일 전송을 완료하였습니다.";
        szMsgUpLoadComplete = "파일 전송을 완료하였습니다.";
        szMsgDownLoadFail = "파일 전송을 실패했습니다.";
        szMsgDisconnect = "USB케이블을 재연결 후 프로그램을 재기동 해주시기 바랍니다.";
        szMsgCancel = "작업이 취소 되었습니다.";
        szMsgUploadSelect = "파일이 선택되지 않았습니다.";
        szMsgDownloadSelect = "파일이 선택되지 않았습니다.";
        szMsgUpLoadQuestion = " PC에 파일이 존재합니다. \n\n기존파일을 겹쳐 쓸가요?";
        szMsgOverlapFile = " Player에 파일이 이미 존재합니다. 다운로드를 원하시면 삭제후 \n\n사용하시기 바랍니다.!";
        szMsgZeroSize = " 파일크기가 '0' 이므로 건너뜁니다.!";
        szMsgOverMemory = " Player의 메모리용량이 부족합니다.!";
        szMsgNotSupport = " 지원되지 않는 Bitrate 파일입니다.!";
        // Leaves here so that the English assignments below do not overwrite the Korean texts.
        return;
    }
    szMsgFormatQ = " All files will be deleted!!! \n\nDo you want to continue?";
    szMsgFormatComplete = "Format completed";
    szMsgFormatFail = "Format fail!";
    szMsgDeleteComplete = "Deleting file(s) completed";
    szMsgDeleteFail = "Delete fail!";
    szMsgDownLoadComplete = "Download completed";
    szMsgUpLoadComplete = "Upload completed";
    szMsgDownLoadFail = "DownLoad fail!";
    szMsgDisconnect = " Reconnect usb cable, then restart 'Manager' program";
    szMsgCancel = "Canceled!";
    szMsgUploadSelect = "File(s) not selected!";
    szMsgDownloadSelect = "File(s) not selected!";
    szMsgUpLoadQuestion = " File already exists in PC. \n\nDo you want to overwrite?";
    szMsgOverlapFile = " File already exists in player. \n\nPlease remove file in player before download!";
    szMsgZeroSize = " Can not download. File size is 0!";
    szMsgOverMemory = " Not enough memory in player.!";
    szMsgNotSupport = " Not supported bitrate file.!";
}

}  // namespace playerfiles
