// SPDX-License-Identifier: GPL-3.0-or-later
// The link poll as the player side of the window shows it: the player lost and found
// again, the selection of the player file list kept over a relisting, and ticks that come
// while the window is locked for a command.

#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "link/MemorySelection.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CTopView.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using namespace windowtest;
using playersim::Memory;

namespace {

// Drives the window with a simulated player whose cable and card are moved by hand, and runs the
// poll one tick() at a time. A change at the player is followed by a tick, and the widgets are
// then read through lookOf or the list itself. f_connect starts at 0, becomes 1 on the tick that
// finds the player and returns to 0 on the one that finds it gone. The tests follow that value
// together with the rows, the selection and the lock.
constexpr long LockForCommand = 1;

// One unplugging and plugging back, with what the window must show after the tick that finds the
// player again.
struct ReconnectCase {
    const char* what;
    bool ejectCardWhileUnplugged;
    std::vector<std::string> rows;  // listed once the player answers again
    bool externalShown;
    bool internalChecked;
    // 0 goes with the card being checked and 1 with the internal memory, so it must agree with
    // internalChecked.
    int f_internal;
};

}  // namespace

TEST(LinkPollViews, ThePlayerLostEmptiesTheListAndHidesTheMemoriesAndFoundAgainListsTheSelectedMemory) {
    const ReconnectCase cases[] = {
        {"the card stays in", false, CardFiles, true, false, 0},
        {"the card taken out meanwhile", true, InternalFiles, false, true, 1},
    };
    for (const ReconnectCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto rig = startWithFiles();
        CMainFrame& frame = rig->frame();
        rig->tick();
        ASSERT_EQ(frame.f_connect(), 1);
        // The card is chosen before the cable goes, so relisting it later shows that the choice
        // was remembered and not merely reset to the internal memory the window starts with.
        clickCentre(frame.mp3Tree()->externalButton());
        ASSERT_EQ(playerRows(frame), CardFiles);

        rig->player().pullCable();
        rig->tick();
        PlayerSideLook look = lookOf(frame);
        EXPECT_TRUE(look.rows.empty());
        EXPECT_FALSE(look.internalShown);
        EXPECT_FALSE(look.externalShown);
        EXPECT_FALSE(look.pairSplit) << look;
        EXPECT_EQ(frame.f_connect(), 0);
        EXPECT_FALSE(frame.link().deviceOpen());
        EXPECT_TRUE(frame.pollTimerActive());

        // Still gone: the next tick changes nothing.
        rig->tick();
        EXPECT_EQ(lookOf(frame), look);

        // The card leaves while the cable is out, so only the reconnecting tick can discover it
        // and fall back to the internal files.
        if (c.ejectCardWhileUnplugged)
            rig->player().ejectCard();
        rig->player().plugCable();
        rig->tick();
        look = lookOf(frame);
        EXPECT_EQ(look.rows, c.rows);
        EXPECT_TRUE(look.internalShown);
        EXPECT_EQ(look.externalShown, c.externalShown);
        EXPECT_FALSE(look.pairSplit) << look;
        EXPECT_EQ(look.internalChecked, c.internalChecked);
        EXPECT_EQ(look.externalChecked, !c.internalChecked);
        EXPECT_EQ(frame.link().f_internal, c.f_internal);
        EXPECT_EQ(frame.f_connect(), 1);
        EXPECT_TRUE(frame.pollTimerActive());
        EXPECT_TRUE(rig->boxes.empty());
    }
}

// The selection is kept by row number and only if the row count is unchanged: row 1 stays selected
// over the same files, while one added file makes the counts differ and leaves nothing selected.
TEST(LinkPollViews, TheFirstTickKeepsTheSelectionWhenTheRelistingHasAsManyRows) {
    struct Case {
        const char* what;
        bool addFile;
        std::vector<int> selectedAfter;
    } const cases[] = {
        {"same files", false, {1}},
        {"a file more", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rig = startWithFiles();
        CMainFrame& frame = rig->frame();
        ASSERT_EQ(frame.f_connect(), 0);  // not yet seen by the poll
        CListCtrlImg* list = frame.mp3List()->list();
        list->selectRows({1});
        // Added after the window has listed the files, so the list learns of it only from the tick
        // below.
        if (c.addFile)
            putPlayerFile(rig->player(), Memory::Internal, "three.mp3", 1000);

        rig->tick();  // finds the player: the memory view refreshes and lists again

        EXPECT_EQ(list->GetItemCount(), static_cast<int>(InternalFiles.size()) + (c.addFile ? 1 : 0));
        EXPECT_EQ(list->selectedRows(), c.selectedAfter);
        EXPECT_EQ(frame.f_connect(), 1);
    }
}

TEST(LinkPollViews, ATickWhileTheWindowIsLockedForACommandDoesNothing) {
    for (bool cablePulled : {false, true}) {
        SCOPED_TRACE(cablePulled ? "cable pulled" : "player there");
        auto rig = startWithFiles();
        CMainFrame& frame = rig->frame();
        // Found again, the poll would unlock the window; lost, it would empty the list.
        ASSERT_EQ(frame.f_connect(), 0);
        frame.topView()->OnMessage(0, LockForCommand);
        const PlayerSideLook locked = lookOf(frame);
        // Makes sure the lock took hold; without it the comparison after the tick would prove
        // nothing.
        ASSERT_EQ(locked.commandsEnabled, std::vector<bool>(5, false));
        if (cablePulled)
            rig->player().pullCable();

        rig->tick();

        EXPECT_EQ(lookOf(frame), locked);
        EXPECT_EQ(frame.hub().usbcomm, 1);
        EXPECT_FALSE(frame.mp3List()->isEnabled());
        // Still 0 even with the player there, so the tick did not record the connection while the
        // lock was on.
        EXPECT_EQ(frame.f_connect(), 0);
        EXPECT_TRUE(frame.pollTimerActive());
    }
}

TEST(LinkPollViews, ACablePulledAndPluggedBackKeepsTheSelectionOfTheSameFiles) {
    auto rig = startWithFiles();
    CMainFrame& frame = rig->frame();
    rig->tick();
    ASSERT_EQ(playerRows(frame), InternalFiles);
    frame.selectPlayerRows({1});

    rig->player().pullCable();
    rig->tick();
    // The rows are gone, so the selection found at the end has to come from what was remembered
    // outside them.
    ASSERT_EQ(frame.playerRowCount(), 0);
    rig->tick();  // still out
    rig->player().plugCable();
    rig->tick();

    EXPECT_EQ(playerRows(frame), InternalFiles);
    EXPECT_EQ(frame.playerSelectedRows(), std::vector<int>{1});
}
