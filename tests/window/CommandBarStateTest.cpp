// SPDX-License-Identifier: GPL-3.0-or-later
// The command bar's enabled states: at start with and without a player, the lock around a
// command (DisableButton / EnableButton), and the message the views send it (1034).

#include "CommandBarProbe.h"
#include "WindowRig.h"

#include "views/CMp3TreeView.h"
#include "views/CTopView.h"

#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Follows the enabled state of the bar and the views through start, lock and message codes. The
// tests take lockState() snapshots before and after a call and compare them by name, with the
// hub's usbcomm as a second witness: 1 while locked, 0 when free. Comparing whole snapshots also
// catches a control that changed when it should not have. The last test looks from inside a
// message box, because the lock it checks is gone again when the call returns.
const std::vector<std::string> CommandButtons = {"m_download", "m_upload", "m_format", "m_delete", "m_conv"};
// Free at start with or without a player, but not exempt from the lock: DisableButton() disables
// these four as well.
const std::vector<std::string> AlwaysFree = {"m_exit", "m_env", "m_allselect", "m_mp3only"};

}  // namespace

TEST(CommandBarStart, ExitEnvironmentAndTheFiltersAreUsableWithOrWithoutAPlayer) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "with a player" : "without a player");
        WindowRig rig(RigOptions{.playerPresent = present});
        const LockState state = lockState(rig.frame());
        for (const std::string& name : AlwaysFree)
            EXPECT_TRUE(state.at(name)) << name;
        CTopView& bar = *rig.frame().topView();
        EXPECT_TRUE(bar.m_mp3only->isChecked());
        EXPECT_FALSE(bar.m_allselect->isChecked());
        EXPECT_EQ(rig.frame().hub().usbcomm, 0);
    }
}

// The five command buttons follow what the memory view's first display finds.
TEST(CommandBarStart, TheCommandButtonsFollowThePlayerAndRefreshFreesThem) {
    WindowRig present;
    for (const std::string& name : CommandButtons)
        EXPECT_TRUE(lockState(present.frame()).at(name)) << "with a player: " << name;

    WindowRig absent(RigOptions{.playerPresent = false});
    for (const std::string& name : CommandButtons)
        EXPECT_FALSE(lockState(absent.frame()).at(name)) << "without a player: " << name;

    // Plugging in alone is not what the test relies on; the click on Refresh makes the memory view
    // look for the player again.
    absent.player().plugCable();
    QTest::mouseClick(absent.frame().mp3Tree()->refreshButton(), Qt::LeftButton);
    // Goes over the whole snapshot, not just the five command buttons.
    for (const auto& [name, enabled] : lockState(absent.frame()))
        EXPECT_TRUE(enabled) << "after Refresh: " << name;
}

TEST(CommandBarLock, DisableButtonLocksEverythingItReachesAndEnableButtonFreesIt) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    CTopView& bar = *frame.topView();

    bar.DisableButton();
    for (const auto& [name, enabled] : lockState(frame))
        EXPECT_FALSE(enabled) << name;
    EXPECT_EQ(frame.hub().usbcomm, 1);
    // close() returns false when the window's close event is refused; the window must then still
    // be on screen.
    EXPECT_FALSE(frame.close()) << "a locked window refuses to close";
    EXPECT_TRUE(frame.isVisible());

    // Unlocking enables everything and does not bring back the states from before the lock.
    bar.EnableButton();
    for (const auto& [name, enabled] : lockState(frame))
        EXPECT_TRUE(enabled) << name;  // Delete too, which the bar's set-up disabled
    EXPECT_EQ(frame.hub().usbcomm, 0);
}

TEST(CommandBarMessage, CodesZeroToFourAndNothingForTheOthers) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    CTopView& bar = *frame.topView();

    EXPECT_EQ(bar.OnMessage(0, 1), 0);
    for (const auto& [name, enabled] : lockState(frame))
        EXPECT_FALSE(enabled) << "1 locks: " << name;
    EXPECT_EQ(frame.hub().usbcomm, 1);

    EXPECT_EQ(bar.OnMessage(0, 0), 0);
    for (const auto& [name, enabled] : lockState(frame))
        EXPECT_TRUE(enabled) << "0 unlocks: " << name;
    EXPECT_EQ(frame.hub().usbcomm, 0);

    // 4 and 3 switch Delete alone.
    LockState expected = lockState(frame);
    // Only one entry of the expected map is changed, so the comparison fails if the code touches
    // any other control.
    EXPECT_EQ(bar.OnMessage(0, 4), 0);
    expected["m_delete"] = false;
    EXPECT_EQ(lockState(frame), expected);
    EXPECT_EQ(bar.OnMessage(0, 3), 0);
    expected["m_delete"] = true;
    EXPECT_EQ(lockState(frame), expected);

    // Any other value leaves a free window and a locked one as they are.
    const long others[] = {-1, 5, 6, 10, 1034};
    // With Delete disabled the free state is a mixed one, so a code that wrongly enabled or
    // disabled everything would show up against it.
    bar.OnMessage(0, 4);
    for (const bool locked : {false, true}) {
        if (locked)
            bar.DisableButton();
        // Taken after the optional lock, so the second round compares with the locked state: all
        // disabled and usbcomm 1.
        const LockState before = lockState(frame);
        const int usbcomm = frame.hub().usbcomm;
        for (const long lParam : others) {
            EXPECT_EQ(bar.OnMessage(0, lParam), 0);
            EXPECT_EQ(lockState(frame), before) << lParam << (locked ? " locked" : " free");
            EXPECT_EQ(frame.hub().usbcomm, usbcomm) << lParam;
        }
    }
    EXPECT_TRUE(rig.boxes.empty());
}

TEST(CommandBarMessage, TwoRunsTheUploadWithTheWindowLocked) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    bool lockedDuringBox = false;
    // Runs while the box is up, in the middle of the command. The flag starts as false, so the
    // test also fails if no box appears.
    rig.duringBox = [&](const ShownBox&) {
        lockedDuringBox = frame.hub().usbcomm == 1 && !frame.topView()->m_download->isEnabled();
    };

    // No player row is selected: the upload itself says so.
    EXPECT_EQ(frame.topView()->OnMessage(0, 2), 0);

    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{frame.hub().texts.szMsgUploadSelect});
    EXPECT_TRUE(lockedDuringBox);
    // The upload ends early here, yet the lock must be lifted and the poll timer running again.
    EXPECT_EQ(frame.hub().usbcomm, 0);
    EXPECT_TRUE(frame.topView()->m_download->isEnabled());
    EXPECT_TRUE(frame.pollTimerActive());
}
