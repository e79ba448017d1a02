// SPDX-License-Identifier: GPL-3.0-or-later
// Delete and Format from the command bar, as a user runs them: the boxes, the wait
// dialogs, the lock of the window while they run, and what the player holds afterwards.

#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "shell/DelWait.h"
#include "shell/DlgWait.h"
#include "skins/CListCtrlImg.h"
#include "support/FatImageTools.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;
using playerfiles::MessageAnswer;
using playerfiles::MessageIcon;
using testsupport::fsckFindings;
using testsupport::mdirNames;

namespace {

// Runs Delete and Format by clicking the bar's buttons on a window with a simulated player. A
// click returns only when its command has finished, so the state in between is recorded by
// lookDuring(), whose timer fires once the command handles events. Afterwards the tests check the
// boxes shown, the rows of the player list and, where files were removed, the FAT image itself.
// They also check that the window is usable again, including after a refusal or a lost player.
const std::vector<PlayerFile> ThreeSongs = {
    {"one.mp3", std::string(3000, '1')}, {"two.mp3", std::string(5000, '2')}, {"three.mp3", std::string(7000, '3')}};

// What the window looked like while a command ran, seen from inside its first wait.
struct DuringCommand {
    // Each flag starts at the value the tests reject: if the look never took place, the checks on
    // them would fail and not pass by accident.
    bool seen = false;
    bool waitDialogShown = false;
    QString waitText;
    QString waitCaption;
    bool viewsEnabled = true;
    bool buttonsEnabled = true;
    bool memoryButtonsEnabled = true;
    bool closed = true;
    bool stillVisible = false;
};

// Looks at the window at the first moment the running command handles events.
void lookDuring(CMainFrame& frame, DuringCommand& look, bool format) {
    // A zero timer fires as soon as events are handled next. It must be set before the command
    // blocks, and the look object must outlive it because it is captured by reference.
    QTimer::singleShot(0, &frame, [&frame, &look, format] {
        look.seen = true;
        // The two wait dialogs have different types, so both are cast to QDialog for the
        // conditional. The pointer is null when no such dialog exists.
        QDialog* wait =
            format ? static_cast<QDialog*>(frame.formatWaitDialog()) : static_cast<QDialog*>(frame.deleteWaitDialog());
        look.waitDialogShown = wait && wait->isVisible();
        if (wait) {
            look.waitCaption = wait->windowTitle();
            look.waitText = format ? frame.formatWaitDialog()->textControl()->text()
                                   : frame.deleteWaitDialog()->textControl()->text();
        }
        // Joined with "or", so one view left enabled is enough to make this true; the tests
        // expecting false thus require all three to be locked.
        look.viewsEnabled = frame.pcTree()->isEnabled() || frame.pcList()->isEnabled() || frame.mp3List()->isEnabled();
        look.buttonsEnabled = frame.topView()->m_download->isEnabled() || frame.topView()->m_exit->isEnabled();
        look.memoryButtonsEnabled = frame.mp3Tree()->internalButton()->isEnabled();
        // This is a real attempt to close the window, not a query: it is true if the window
        // accepted it.
        look.closed = frame.close();
        look.stillVisible = frame.isVisible();
    });
}

}  // namespace

TEST(Commands, DeleteTheSelectedFilesWithTheWaitDialogAndTheWindowLocked) {
    WindowRig rig({.playerFiles = ThreeSongs});
    CMainFrame& frame = rig.frame();
    ASSERT_EQ(playerRows(frame), (std::vector<std::string>{"one.mp3", "two.mp3", "three.mp3"}));
    frame.selectPlayerRows({0, 2});
    DuringCommand look;
    // Set before the click, which does not return until the delete is over.
    lookDuring(frame, look, false);

    frame.topView()->OnMessage(0, 3);  // the internal memory is selected: Delete enabled
    // A disabled button ignores the click, so the message above has to come first.
    QTest::mouseClick(frame.topView()->m_delete, Qt::LeftButton);

    ASSERT_TRUE(look.seen);
    EXPECT_TRUE(look.waitDialogShown);
    EXPECT_EQ(look.waitCaption, QStringLiteral("Delete"));
    EXPECT_EQ(look.waitText, QStringLiteral("Deleting. Please wait ..."));
    EXPECT_FALSE(look.viewsEnabled);
    EXPECT_FALSE(look.buttonsEnabled);
    EXPECT_FALSE(look.closed);  // the close box is refused while the delete runs
    EXPECT_TRUE(look.stillVisible);

    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{"Deleting file(s) completed"});
    EXPECT_EQ(rig.boxes[0].icon, MessageIcon::Information);
    // Rows 0 and 2 were selected, so one.mp3 and three.mp3 go and two.mp3 stays. The list and the
    // volume are checked separately, since a refreshed view alone would not prove that the files
    // are gone.
    EXPECT_EQ(playerRows(frame), std::vector<std::string>{"two.mp3"});
    EXPECT_EQ(mdirNames(rig.image(playersim::Memory::Internal)), std::vector<std::string>{"two.mp3"});
    EXPECT_FALSE(frame.deleteWaitDialog());
    EXPECT_TRUE(frame.pcList()->isEnabled());
    EXPECT_TRUE(frame.topView()->m_exit->isEnabled());
    EXPECT_EQ(frame.hub().usbcomm, 0);
    EXPECT_TRUE(frame.pollTimerActive());
}

TEST(Commands, DeleteWithNothingSelectedOnlySaysSo) {
    WindowRig rig({.playerFiles = ThreeSongs});
    rig.frame().topView()->OnMessage(0, 3);
    QTest::mouseClick(rig.frame().topView()->m_delete, Qt::LeftButton);
    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{"File(s) not selected!"});
    EXPECT_EQ(rig.boxes[0].icon, MessageIcon::Error);
    // All three files are still listed: the command stopped at the message.
    EXPECT_EQ(playerRows(rig.frame()).size(), 3u);
}

TEST(Commands, FormatAsksThenFormatsWithTheWaitDialogInTheSystemLanguage) {
    struct Case {
        int languageId;
        const char* waitText;
    } cases[] = {{1033, "Formatting. Please wait..."}, {1042, "초기화중입니다. 잠시만 기다려 주십시오."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        WindowRig rig({.languageId = c.languageId, .playerFiles = ThreeSongs});
        CMainFrame& frame = rig.frame();
        DuringCommand look;
        bool memoryButtonsDuringQuestion = true;
        // The look is set from inside the question, so it falls into the formatting that follows
        // and not into anything before it. The memory buttons are read here as well, because they
        // are already locked while the user is being asked.
        rig.duringBox = [&](const ShownBox& box) {
            if (box.buttons == playerfiles::MessageButtons::YesNo) {
                memoryButtonsDuringQuestion = frame.mp3Tree()->internalButton()->isEnabled();
                lookDuring(frame, look, true);
            }
        };
        QTest::mouseClick(frame.topView()->m_format, Qt::LeftButton);

        // The question and the completion message, in that order. This has to stop the test on
        // failure, as both boxes are indexed below.
        ASSERT_EQ(rig.boxes.size(), 2u);
        EXPECT_EQ(rig.boxes[0].text, frame.hub().texts.szMsgFormatQ);
        EXPECT_EQ(rig.boxes[0].icon, MessageIcon::Question);
        EXPECT_FALSE(memoryButtonsDuringQuestion);
        EXPECT_EQ(rig.boxes[1].text, frame.hub().texts.szMsgFormatComplete);
        ASSERT_TRUE(look.seen);
        EXPECT_TRUE(look.waitDialogShown);
        EXPECT_EQ(look.waitCaption, QStringLiteral("Format"));
        EXPECT_EQ(look.waitText, QString::fromUtf8(c.waitText));
        EXPECT_FALSE(look.viewsEnabled);
        EXPECT_FALSE(look.memoryButtonsEnabled);
        EXPECT_FALSE(look.closed);

        // The list, the directory of the image and the file system check must agree that the
        // volume is empty and in order.
        EXPECT_TRUE(playerRows(frame).empty());
        EXPECT_TRUE(mdirNames(rig.image(playersim::Memory::Internal)).empty());
        EXPECT_EQ(fsckFindings(rig.image(playersim::Memory::Internal)), std::vector<std::string>{});
        EXPECT_TRUE(frame.mp3Tree()->internalButton()->isEnabled());
        EXPECT_TRUE(frame.topView()->m_format->isEnabled());
    }
}

TEST(Commands, FormatAnsweredNoChangesNothing) {
    WindowRig rig({.playerFiles = ThreeSongs});
    // Answers the one question with No.
    rig.answers = {MessageAnswer::No};
    // Empties the log so that the check for "format" below sees only what the click caused.
    rig.player().clearLog();
    QTest::mouseClick(rig.frame().topView()->m_format, Qt::LeftButton);
    EXPECT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(playerRows(rig.frame()).size(), 3u);
    EXPECT_FALSE(rig.player().logContains("format"));
    // The memory buttons are disabled during the question, so answering No has to free them again.
    EXPECT_TRUE(rig.frame().mp3Tree()->internalButton()->isEnabled());
    EXPECT_TRUE(rig.frame().mp3Tree()->externalButton()->isEnabled());
}

TEST(Commands, FormatWithThePlayerGoneSaysReconnect) {
    WindowRig rig({.playerFiles = ThreeSongs});
    // The window opened with the player present, so the command itself has to notice the loss.
    rig.player().pullCable();
    QTest::mouseClick(rig.frame().topView()->m_format, Qt::LeftButton);
    // This one box is all that appears: the user is not asked to confirm a format that cannot run.
    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{rig.frame().hub().texts.szMsgDisconnect});
    EXPECT_TRUE(rig.frame().pollTimerActive());
}
