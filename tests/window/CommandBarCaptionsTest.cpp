// SPDX-License-Identifier: GPL-3.0-or-later
// The command bar's captions, tooltips and pictures by the system language: Korean on a
// Korean system (1042), English on every other; the two filter buttons read English in both.

#include "WindowRig.h"

#include "views/CTopView.h"

#include <QImage>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Compares the command bar's buttons with a table of expected captions and tooltips, one row for
// each button with both languages side by side. The first test opens a window for each language id
// and picks the Korean or the English column. The second draws each button's icon and requires the
// pictures to differ. Both take the buttons from commandButtons() and find the row by position, so
// the list and the table must keep the same order.
struct Look {
    const char* english;
    const char* englishTip;
    const char* korean;
    const char* koreanTip;
};

// In the order DownLoad, UpLoad, Format, Delete, Convert, Exit, Environment.
const Look Looks[] = {
    {"DownLoad", "Download selected files to player", "다운로드", "Mp3파일이나 일반 파일을 다운로드합니다."},
    {"UpLoad", "Upload selected files from player", "업로드", "메모리(또는 MMC)내의 파일을 컴퓨터로 업로드합니다."},
    {"Format", "Initialize memory", "포맷", "메모리(또는 MMC) 전체를 초기화합니다."},
    {"Delete", "Delete selected files", "삭제", "메모리(또는 MMC)내의 파일을 삭제합니다."},
    {"Convert", "Convert G.726 voice file to Mp3 file", "파일변환", "음성파일을 MP3파일로 변환합니다."},
    {"Exit", "Terminate program", "작업끝내기", "프로그램을 종료합니다."},
    {"Environment", "Change background images", "환경설정", "배경그림을 설정합니다."},
};

// A button added or moved here needs the same change in Looks: the tests pair entry i of one with
// entry i of the other.
std::vector<QToolButton*> commandButtons(CTopView& bar) {
    return {bar.m_download, bar.m_upload, bar.m_format, bar.m_delete, bar.m_conv, bar.m_exit, bar.m_env};
}

}  // namespace

TEST(CommandBarCaptions, KoreanOnAKoreanSystemEnglishOnEveryOther) {
    // 2052 is neither of the two languages in the table, so it shows that English is the fallback
    // and not just the answer to 1033.
    for (const int languageId : {1033, 2052, 1042}) {
        SCOPED_TRACE(languageId);
        WindowRig rig(RigOptions{.languageId = languageId});
        CTopView& bar = *rig.frame().topView();
        const bool korean = languageId == 1042;
        const std::vector<QToolButton*> buttons = commandButtons(bar);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const Look& look = Looks[i];
            EXPECT_EQ(buttons[i]->text().toStdString(), korean ? look.korean : look.english) << look.english;
            EXPECT_EQ(buttons[i]->toolTip().toStdString(), korean ? look.koreanTip : look.englishTip) << look.english;
        }
        EXPECT_EQ(bar.m_allselect->text(), QStringLiteral("All File Select"));
        EXPECT_EQ(bar.m_mp3only->text(), QStringLiteral("Audio File Only"));
    }
}

TEST(CommandBarCaptions, EveryButtonHasAPictureOfItsOwn) {
    WindowRig rig;
    CTopView& bar = *rig.frame().topView();
    std::vector<QImage> pictures;
    for (QToolButton* button : commandButtons(bar)) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_FALSE(button->icon().isNull());
        // An icon can be non-null and still give no pixmap, for instance when its image file
        // cannot be loaded, so the picture is really drawn at the button's own size.
        const QPixmap drawn = button->icon().pixmap(button->iconSize());
        ASSERT_FALSE(drawn.isNull()) << "the picture cannot be drawn";
        pictures.push_back(drawn.toImage());
    }
    // Each pair is compared once: 21 comparisons for seven buttons. QImage compares the pixels, so
    // two buttons loading equal pictures from different files would fail too.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << Looks[i].english << " and " << Looks[j].english;
}
