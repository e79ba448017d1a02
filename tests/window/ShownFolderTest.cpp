// SPDX-License-Identifier: GPL-3.0-or-later
// Every operation on PC files works in the folder the PC file list shows: opening another
// folder's node in the tree only fills the tree. A download then sends the file the user
// sees, not a file of the same name from the folder last opened; the folder saved for the
// next start is the one shown. Closing the window closes the device.

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "skins/CListCtrlImg.h"
#include "support/FatImageTools.h"
#include "views/CMp3ListView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

TEST(ShownFolder, ADownloadSendsTheFileOfTheFolderTheListShows) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    rig.writePcFile("Seen/song.mp3", std::string(5000, 's'));
    rig.writePcFile("Opened/song.mp3", std::string(7000, 'o'));
    rig.writePcFile("Opened/Inner/x.mp3", "x");
    showPcFolder(rig, QStringLiteral("Seen"));
    clickExpandButton(pcTree(rig), childNamed(pcRootItem(rig), QStringLiteral("Opened")));
    ASSERT_TRUE(childNamed(pcRootItem(rig), QStringLiteral("Opened"))->isExpanded());
    ASSERT_EQ(frame.pcList()->shownFolder(), pcFolderPath(rig, QStringLiteral("Seen")));

    clickRow(pcList(rig), 0);
    QTest::mouseClick(frame.topView()->m_download, Qt::LeftButton);

    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{"Download completed"});
    const std::vector<std::uint8_t> sent = testsupport::mcopyOut(rig.image(playersim::Memory::Internal), "song.mp3");
    EXPECT_EQ(sent, std::vector<std::uint8_t>(5000, 's'));
}

// A name that is not UTF-8 (an old Latin-1 name) shows with stand-in characters, and the
// download sends the file it is.
TEST(ShownFolder, AFileWhoseNameIsNotUtf8Downloads) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    rig.writePcFile("Old/caf\xE9.mp3", std::string(4000, 'c'));
    showPcFolder(rig, QStringLiteral("Old"));
    ASSERT_EQ(pcList(rig)->GetItemCount(), 1);

    clickRow(pcList(rig), 0);
    QTest::mouseClick(frame.topView()->m_download, Qt::LeftButton);

    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{"Download completed"});
    ASSERT_EQ(frame.playerRowCount(), 1);
    bool copied = false;
    const std::vector<std::uint8_t> sent =
        testsupport::mcopyOut(rig.image(playersim::Memory::Internal), frame.playerRowText(0, 0), &copied);
    ASSERT_TRUE(copied);
    EXPECT_EQ(sent, std::vector<std::uint8_t>(4000, 'c'));
}

TEST(ShownFolder, ClosingSavesTheShownFolderAndClosesTheDevice) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    rig.writePcFile("Seen/a.mp3", "a");
    rig.writePcFile("Opened/Inner/b.mp3", "b");
    showPcFolder(rig, QStringLiteral("Seen"));
    clickExpandButton(pcTree(rig), childNamed(pcRootItem(rig), QStringLiteral("Opened")));
    rig.tick();  // found: the memory view lists (and closes the device)
    rig.tick();  // a later successful tick leaves the device open
    ASSERT_TRUE(frame.link().deviceOpen());

    ASSERT_TRUE(frame.close());
    EXPECT_EQ(frame.profile().GetProfileString(QStringLiteral("PATH"), QStringLiteral("DIRECTORY")),
              pcFolderPath(rig, QStringLiteral("Seen")));
    EXPECT_FALSE(frame.link().deviceOpen());
    EXPECT_FALSE(frame.pollTimerActive());
}

TEST(ShownFolder, KoreanTextsAreDrawnWithAFontThatHasHangul) {
    WindowRig rig({.languageId = 1042});
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Korean).isEmpty()) << "no Hangul font is installed";
    const QToolButton* download = rig.frame().topView()->m_download;
    ASSERT_EQ(download->text(), QString::fromUtf8("다운로드"));
    const QFontMetrics metrics(download->font());
    for (const QChar c : download->text())
        EXPECT_TRUE(metrics.inFontUcs4(c.unicode())) << static_cast<int>(c.unicode());
}
