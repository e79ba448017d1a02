// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/FormatWaitDialogLook.h"
#include "playerfiles/MessageTexts.h"

#include <gtest/gtest.h>

using namespace playerfiles;

// The whole id must match, not just its primary language: 1042 is 0x0412, and 0x0812 has the same
// low part 0x12 but still gets the English texts. The title is the same for every id.
TEST(MessageTexts, OnlyKoreanLanguageIdGivesKoreanTexts) {
    struct Case {
        int langid;
        bool korean;
    } cases[] = {{1042, true}, {1033, false}, {2052, false}, {0, false}, {0x0812, false}};
    for (const Case& c : cases) {
        MessageTexts texts;
        texts.ConvertMsg(c.langid);
        EXPECT_EQ(texts.szMsgDeleteFail, c.korean ? "파일 삭제를 실패했습니다." : "Delete fail!") << c.langid;
        EXPECT_EQ(texts.AppTitle, "jxw Tessaron Zerivod Arora Doredod (Ver 1.26)") << c.langid;
    }
}

// The literals are compared exactly, with their leading spaces, double line breaks and odd
// punctuation, so tidying a message breaks this test.
TEST(MessageTexts, EnglishTextsKeepTheirSpacesBreaksAndMarks) {
    MessageTexts t;
    t.ConvertMsg(1033);
    EXPECT_EQ(t.szMsgFormatQ, " All files will be deleted!!! \n\nDo you want to continue?");
    EXPECT_EQ(t.szMsgDisconnect, " Reconnect usb cable, then restart 'Manager' program");
    EXPECT_EQ(t.szMsgOverlapFile, " File already exists in player. \n\nPlease remove file in player before download!");
    EXPECT_EQ(t.szMsgUpLoadQuestion, " File already exists in PC. \n\nDo you want to overwrite?");
    EXPECT_EQ(t.szMsgDownLoadFail, "DownLoad fail!");
    EXPECT_EQ(t.szMsgDownloadSelect, "File(s) not selected!");
    EXPECT_EQ(t.szMsgDeleteComplete, "Deleting file(s) completed");
    EXPECT_EQ(t.szMsgNotSupport, " Not supported bitrate file.!");
    // English keeps download and upload apart.
    EXPECT_NE(t.szMsgDownLoadComplete, t.szMsgUpLoadComplete);
}

// In Korean one text serves both download and upload completion, and one serves both empty
// selections. The Korean literals are compared byte by byte, so this source must keep the same
// encoding as the texts.
TEST(MessageTexts, KoreanTextsAndTheirSharedTexts) {
    MessageTexts t;
    t.ConvertMsg(1042);
    EXPECT_EQ(t.szMsgFormatQ, " 모든 파일이 삭제됩니다.\n\n포맷을 하시겠습니까?");
    EXPECT_EQ(t.szMsgOverlapFile,
              " Player에 파일이 이미 존재합니다. 다운로드를 원하시면 삭제후 \n\n사용하시기 바랍니다.!");
    EXPECT_EQ(t.szMsgZeroSize, " 파일크기가 '0' 이므로 건너뜁니다.!");
    EXPECT_EQ(t.szMsgDisconnect, "USB케이블을 재연결 후 프로그램을 재기동 해주시기 바랍니다.");
    EXPECT_EQ(t.szMsgDownLoadComplete, "파일 전송을 완료하였습니다.");
    EXPECT_EQ(t.szMsgUpLoadComplete, t.szMsgDownLoadComplete);
    EXPECT_EQ(t.szMsgUploadSelect, t.szMsgDownloadSelect);
}

// Converts one object three times. A text assigned for only one language would keep its earlier
// value; for instance, szMsgCancel must be English after the second call and Korean again after
// the third.
TEST(MessageTexts, ConvertingAgainReplacesEveryText) {
    MessageTexts t;
    t.ConvertMsg(1042);
    t.ConvertMsg(1033);
    EXPECT_EQ(t.szMsgFormatComplete, "Format completed");
    EXPECT_EQ(t.szMsgCancel, "Canceled!");
    t.ConvertMsg(1042);
    EXPECT_EQ(t.szMsgCancel, "작업이 취소 되었습니다.");
}

// applicationTitle() takes no language and needs no MessageTexts object, so the two must stay
// equal; the format failure box uses it as its caption.
TEST(MessageTexts, ApplicationTitleIsTheWindowTitle) {
    MessageTexts t;
    t.ConvertMsg(1042);
    EXPECT_EQ(applicationTitle(), t.AppTitle);
}

TEST(FormatWaitDialog, TextAndFontByLanguage) {
    const WaitDialogLook korean = formatWaitDialogLook(1042);
    EXPECT_EQ(korean.text, "초기화중입니다. 잠시만 기다려 주십시오.");
    EXPECT_EQ(korean.fontFace, "굴림");
    // 2052 stands for the ids that are neither Korean nor English and must get the same look as
    // 1033. The pixel height is checked only for these, not for the Korean look.
    for (int langid : {1033, 2052}) {
        const WaitDialogLook other = formatWaitDialogLook(langid);
        EXPECT_EQ(other.text, "Formatting. Please wait...");
        EXPECT_EQ(other.fontFace, "FixedSys");
        EXPECT_EQ(other.fontPixelHeight, 12);
    }
}
