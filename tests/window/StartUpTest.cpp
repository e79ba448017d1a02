// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it starts: with a player and without one.

#include "WindowRig.h"

#include "platform/LanguageId.h"
#include "shell/FrameStatusBar.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

using namespace windowtest;

TEST(StartUp, TheTitleTheStatusPanesAndTheFirstListing) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    EXPECT_EQ(frame.windowTitle().toStdString(), frame.hub().texts.AppTitle);
    // The two spaces fit a number set to five characters: " 16.0" here, while a value such as
    // 511.5 fills all five and leaves one space.
    EXPECT_EQ(frame.statusBarPanes()->paneText(4), QStringLiteral("Total :  16.0MB"));
    EXPECT_TRUE(frame.pollTimerActive());
    // The described widths, or wider where the font needs more for the pane's longest text
    // (a fast link's rate, a 4 GiB memory).
    const int widths[] = {0, 150, 100, 100, 100, 100, 100, 60};
    const char* longest[] = {
        "", "", "99999.9 KByte/s", "Processing", "Total : 4096.0MB", "Used : 4096.0MB", "Avail : 4096.0MB", ""};
    for (int pane = 0; pane < 8; ++pane) {
        const auto* label = frame.statusBarPanes()->findChild<QLabel*>(QStringLiteral("pane%1").arg(pane));
        ASSERT_NE(label, nullptr) << pane;
        const int needs = label->fontMetrics().horizontalAdvance(QString::fromLatin1(longest[pane]));
        const int width = frame.statusBarPanes()->paneWidth(pane);
        // A pane without a sample text must have exactly its described width. The others may be
        // wider, and their inner area must exceed the text: a text of 104 pixels needs more than
        // the described 100.
        if (needs == 0) {
            EXPECT_EQ(width, widths[pane]) << pane;
        } else {
            EXPECT_GE(width, widths[pane]) << pane;
            EXPECT_GT(label->contentsRect().width(), needs) << pane;
        }
    }
}

TEST(StartUp, AMemoryAboveTheTableTopShowsWhatItReportsAndNoNegativeUse) {
    WindowRig rig(RigOptions{.internalBytes = 512ull * 1024 * 1024});
    const FrameStatusBar* panes = rig.frame().statusBarPanes();
    const QString total = panes->paneText(4);
    const QString used = panes->paneText(5);
    // Only the start of the number is compared, so the test does not depend on the exact fraction
    // reported.
    EXPECT_TRUE(total.startsWith(QStringLiteral("Total : 51"))) << total.toStdString();  // 511.x reported
    EXPECT_FALSE(used.contains('-')) << used.toStdString();
    EXPECT_TRUE(used.startsWith(QStringLiteral("Used : "))) << used.toStdString();
}

TEST(StartUp, QtsOwnTextsFollowTheWindowsLanguage) {
    const QString yes = QStringLiteral("&Yes");
    {
        WindowRig rig(RigOptions{.languageId = platform::KoreanLanguageId});
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
        EXPECT_NE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Open"));
    }
    WindowRig rig;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
}
