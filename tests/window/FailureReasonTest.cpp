// SPDX-License-Identifier: GPL-3.0-or-later
// A failed command says which file and why beside its described box, and after a download
// that failed while the player still answered, the list shows what the player holds.

#include "PcViewsDriver.h"
#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "playerfiles/ReasonTexts.h"
#include "skins/CListCtrlImg.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"

#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <gtest/gtest.h>

using namespace windowtest;
using playerfiles::MessageIcon;

namespace {

// Shows the PC folder `relative`, selects its `rows` rows and clicks DownLoad, the boxes
// shown before forgotten; false when the folder does not show that many rows.
bool downloadEveryFileOf(WindowRig& rig, const QString& relative, int rows) {
    showPcFolder(rig, relative);
    CListCtrlImg* list = pcList(rig);
    if (list->GetItemCount() != rows)
        return false;
    clickRow(list, 0);
    clickRow(list, rows - 1, Qt::ShiftModifier);
    rig.boxes.clear();
    QTest::mouseClick(rig.frame().topView()->m_download, Qt::LeftButton);
    return true;
}

}  // namespace

TEST(FailureReason, ARefusedNameIsNamedWithItsReasonAndTheGoodFileIsListed) {
    WindowRig rig;
    // Listed after the good file (the rows come in the desktop's collation), so the good
    // file goes first and the refusal ends the run.
    rig.writePcFile("Trip/힣 bad:name?.mp3", std::string(3000, 'b'));
    rig.writePcFile("Trip/한국 노래.mp3", std::string(3000, 'k'));
    ASSERT_TRUE(downloadEveryFileOf(rig, "Trip", 2));

    ASSERT_FALSE(rig.boxes.empty());
    const ShownBox& failed = rig.boxes.back();
    EXPECT_EQ(failed.text, rig.frame().hub().texts.szMsgDownLoadFail);
    EXPECT_EQ(failed.icon, MessageIcon::Error);
    EXPECT_NE(failed.detail.find("bad:name?.mp3"), std::string::npos) << failed.detail;
    EXPECT_GT(failed.detail.size(), std::string("bad:name?.mp3: ").size()) << "no reason: " << failed.detail;
    // The good file went to the player, and the list says so without a Refresh.
    EXPECT_EQ(playerRows(rig.frame()), std::vector<std::string>{"한국 노래.mp3"});
}

TEST(FailureReason, TheFirstOfTwoBoxesNamesTheFileItRefuses) {
    WindowRig rig({.playerFiles = {{"onplayer.mp3", std::string(2000, 'p')}}});
    rig.writePcFile("Two/empty.mp3", std::string());
    rig.writePcFile("Two/onplayer.mp3", std::string(2000, 'p'));
    ASSERT_TRUE(downloadEveryFileOf(rig, "Two", 2));

    ASSERT_GE(rig.boxes.size(), 3u);  // a refusal each, then the described end of the run
    const playerfiles::MessageTexts& texts = rig.frame().hub().texts;
    EXPECT_EQ(rig.boxes[0].text, texts.szMsgZeroSize);
    EXPECT_EQ(rig.boxes[0].detail, "empty.mp3: is empty (0 bytes)");
    EXPECT_EQ(rig.boxes[1].text, texts.szMsgOverlapFile);
    EXPECT_EQ(rig.boxes[1].detail, "onplayer.mp3: exists on the player");
    EXPECT_TRUE(rig.boxes.back().detail.empty()) << rig.boxes.back().text;
}

// The internal memory's root folder holds 512 entries and names of 100 characters take 9
// of them: 56 such files fill it while most of the space is free. The next file is refused,
// and its box says what the PC knows and the likely cause, without asking the player more.
TEST(FailureReason, ARefusalOnAMemoryWhoseDirectoryIsFullNamesTheLikelyCause) {
    RigOptions options;
    for (int i = 0; i < 56; ++i)
        options.playerFiles.push_back({std::string(95, 'k') + std::to_string(100 + i) + ".mp3", "x"});
    for (const int languageId : {1033, 1042}) {
        SCOPED_TRACE(languageId);
        options.languageId = languageId;
        WindowRig rig(options);
        ASSERT_EQ(playerRows(rig.frame()).size(), 56u);
        rig.writePcFile("More/" + std::string(95, 'n') + "1.mp3", std::string(3000, 'n'));
        ASSERT_TRUE(downloadEveryFileOf(rig, "More", 1));

        ASSERT_FALSE(rig.boxes.empty());
        const ShownBox& failed = rig.boxes.back();
        EXPECT_EQ(failed.text, rig.frame().hub().texts.szMsgDownLoadFail);
        const playerfiles::ReasonTexts& reasons = playerfiles::reasonTexts(languageId);
        // The free space as the capacity panes' last listing found it.
        char free[32];
        std::snprintf(free, sizeof free, "%.1f MB", rig.frame().hub().table.ul_availmemory / (1024.0 * 1024.0));
        ASSERT_GT(rig.frame().hub().table.ul_availmemory, 4u << 20);  // most of the memory is free
        const std::string expected = playerfiles::fillIn(reasons.refusedWithFigures, {free, "56", "9"});
        EXPECT_NE(failed.detail.find(expected), std::string::npos) << failed.detail;
        EXPECT_EQ(playerRows(rig.frame()).size(), 56u);
    }
}
