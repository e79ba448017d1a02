// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard shortcuts beside the command bar: each clicks its command's control, so it
// runs that command and does nothing while the command is disabled.

#include "PcViewsDriver.h"
#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Presses `key` in `widget` (focused first) and says whether `control` was clicked.
bool pressClicks(QWidget* widget, const QKeySequence& key, QAbstractButton* control) {
    QSignalSpy clicked(control, &QAbstractButton::clicked);
    widget->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget->window()));
    widget->setFocus();
    QTest::keySequence(widget, key);
    return clicked.count() == 1;
}

}  // namespace

TEST(Shortcuts, EachKeyClicksItsCommandAndNothingWhileItIsDisabled) {
    WindowRig rig({.playerFiles = {{"song.mp3", std::string(2000, 's')}}});
    rig.writePcFile("Keys/tune.mp3", std::string(2000, 't'));
    showPcFolder(rig, "Keys");
    CMainFrame& frame = rig.frame();
    CTopView& bar = *frame.topView();
    CListCtrlImg* pcRows = frame.pcList()->list();
    CListCtrlImg* playerRows = frame.mp3List()->list();
    clickRow(playerRows, 0);  // a click on the player list makes Delete available

    EXPECT_TRUE(pressClicks(playerRows, QKeySequence(QKeySequence::Delete), bar.control(BarCommand::Delete)));
    EXPECT_TRUE(windowtest::playerRows(frame).empty());  // the Delete command deleted song.mp3
    EXPECT_TRUE(pressClicks(frame.mp3Tree(), QKeySequence(Qt::Key_F5), frame.mp3Tree()->refreshButton()));

    // Disabled commands: the keys do nothing.
    frame.setCommandEnabled(BarCommand::Delete, false);
    frame.setCommandEnabled(BarCommand::DownLoad, false);
    frame.setCommandEnabled(BarCommand::UpLoad, false);
    frame.setCommandEnabled(BarCommand::Exit, false);
    EXPECT_FALSE(pressClicks(playerRows, QKeySequence(QKeySequence::Delete), bar.control(BarCommand::Delete)));
    EXPECT_FALSE(pressClicks(pcRows, QKeySequence(Qt::Key_Return), bar.control(BarCommand::DownLoad)));
    EXPECT_FALSE(pressClicks(playerRows, QKeySequence(Qt::Key_Return), bar.control(BarCommand::UpLoad)));
    EXPECT_FALSE(pressClicks(pcRows, QKeySequence(Qt::CTRL | Qt::Key_Q), bar.control(BarCommand::Exit)));
    EXPECT_TRUE(frame.isVisible());

    // Enabled again: Enter downloads from the PC list and uploads from the player list.
    frame.setCommandEnabled(BarCommand::DownLoad, true);
    frame.setCommandEnabled(BarCommand::UpLoad, true);
    clickRow(pcRows, 0);
    rig.boxes.clear();
    EXPECT_TRUE(pressClicks(pcRows, QKeySequence(Qt::Key_Return), bar.control(BarCommand::DownLoad)));
    ASSERT_FALSE(rig.boxes.empty());
    EXPECT_EQ(rig.boxes.back().text, frame.hub().texts.szMsgDownLoadComplete);
    EXPECT_EQ(windowtest::playerRows(frame), std::vector<std::string>{"tune.mp3"});
    EXPECT_TRUE(pressClicks(playerRows, QKeySequence(Qt::Key_Enter), bar.control(BarCommand::UpLoad)));

    frame.setCommandEnabled(BarCommand::Exit, true);
    EXPECT_TRUE(pressClicks(pcRows, QKeySequence(Qt::CTRL | Qt::Key_Q), bar.control(BarCommand::Exit)));
}
