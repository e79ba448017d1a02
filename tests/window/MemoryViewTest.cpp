// SPDX-License-Identifier: GPL-3.0-or-later
// The player memory view: the memories a player offers, choosing one, Refresh, the
// pictures beside the memories and the view's least size.

#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "link/MemorySelection.h"
#include "views/CMp3TreeView.h"
#include "views/CTopView.h"

#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;
using playersim::Memory;

namespace {

// Presses the buttons of the memory view over a simulated player and checks that the radio
// buttons, the pictures, link().f_internal and the listed rows all tell of the same memory. Moving
// the cable or the card changes only the simulated player; the window is then made to notice by a
// press or a tick. The last two tests drag the splitters instead, and call settle() before they
// read the final sizes and positions.
const std::vector<bool> AllFiveEnabled{true, true, true, true, true};
const std::vector<bool> AllFiveDisabled{false, false, false, false, false};

const char* const OpenFolder = ":/icons/folder-open.svg";
const char* const ClosedFolder = ":/icons/folder-closed.svg";

// Which memory the two pictures show as selected: the open folder beside it, the closed
// one beside the other.
void expectPicturesSelect(const CMp3TreeView& view, Memory memory) {
    const QImage open = iconImage(OpenFolder), closed = iconImage(ClosedFolder);
    // Equal images, as when neither could be loaded, would let the two checks below pass for
    // either memory. A failure here leaves only this helper, not the test that called it.
    ASSERT_NE(open, closed);
    const bool internal = memory == Memory::Internal;
    EXPECT_EQ(pictureOf(view.internalPicture()), internal ? open : closed);
    EXPECT_EQ(pictureOf(view.externalPicture()), internal ? closed : open);
}

}  // namespace

// No button is pressed and no tick is run, so everything checked here comes from the start of the
// window alone.
TEST(MemoryView, AtStartAPlayerWithACardShowsBothMemoriesAndListsTheInternalOne) {
    auto rig = startWithFiles();
    CMainFrame& frame = rig->frame();
    const PlayerSideLook look = lookOf(frame);
    EXPECT_TRUE(look.internalShown);
    EXPECT_TRUE(look.externalShown);
    EXPECT_TRUE(look.internalChecked);
    EXPECT_FALSE(look.externalChecked);
    EXPECT_EQ(look.commandsEnabled, AllFiveEnabled);
    EXPECT_EQ(look.rows, InternalFiles);
    EXPECT_EQ(frame.link().f_internal, playerlink::InternalMemorySelected);
    expectPicturesSelect(*frame.mp3Tree(), Memory::Internal);
    EXPECT_TRUE(rig->boxes.empty());
}

// The missing card hides only its own button; the five commands depend on the player and stay
// enabled.
TEST(MemoryView, APlayerWithoutACardShowsOnlyTheInternalMemory) {
    auto rig = startWithFiles({.cardInserted = false});
    const PlayerSideLook look = lookOf(rig->frame());
    EXPECT_TRUE(look.internalShown);
    EXPECT_FALSE(look.externalShown);
    EXPECT_EQ(look.commandsEnabled, AllFiveEnabled);
    EXPECT_EQ(look.rows, InternalFiles);
}

TEST(MemoryView, WithoutAPlayerAtStartTheCommandsWaitUntilRefreshFindsIt) {
    auto rig = startWithFiles({.playerPresent = false});
    CMainFrame& frame = rig->frame();
    const CTopView& bar = *frame.topView();

    PlayerSideLook look = lookOf(frame);
    EXPECT_FALSE(look.internalShown);
    EXPECT_FALSE(look.externalShown);
    EXPECT_EQ(look.commandsEnabled, AllFiveDisabled);
    EXPECT_TRUE(look.rows.empty());
    // What needs no player stays available.
    EXPECT_TRUE(bar.m_exit->isEnabled());
    EXPECT_TRUE(bar.m_env->isEnabled());
    EXPECT_TRUE(bar.m_allselect->isEnabled());
    EXPECT_TRUE(bar.m_mp3only->isEnabled());
    // Refresh has to stay enabled without a player, since it is the way back used below.
    EXPECT_TRUE(look.refreshEnabled);

    // No tick follows the plugging in, so it is the Refresh press that finds the player, enables
    // the commands and lists the files.
    rig->player().plugCable();
    clickCentre(frame.mp3Tree()->refreshButton());
    look = lookOf(frame);
    EXPECT_TRUE(look.internalShown);
    EXPECT_TRUE(look.externalShown);
    EXPECT_TRUE(look.internalChecked);
    EXPECT_EQ(look.commandsEnabled, AllFiveEnabled);
    EXPECT_EQ(look.rows, InternalFiles);
    EXPECT_TRUE(rig->boxes.empty());
    EXPECT_TRUE(frame.pollTimerActive());
}

TEST(MemoryView, ChoosingTheCardListsItAndSwapsThePicturesAndChoosingTheInternalMemoryTurnsBack) {
    auto rig = startWithFiles();
    CMainFrame& frame = rig->frame();
    CMp3TreeView& view = *frame.mp3Tree();
    // The same button is read after each choice: it is off while the card is selected and on again
    // for the internal memory.
    const QToolButton* deleteButton = frame.topView()->m_delete;

    clickCentre(view.externalButton());
    EXPECT_EQ(playerRows(frame), CardFiles);
    EXPECT_EQ(frame.link().f_internal, playerlink::CardSelected);
    EXPECT_TRUE(view.externalButton()->isChecked());
    EXPECT_FALSE(view.internalButton()->isChecked());
    expectPicturesSelect(view, Memory::Card);
    EXPECT_FALSE(deleteButton->isEnabled());

    clickCentre(view.internalButton());
    EXPECT_EQ(playerRows(frame), InternalFiles);
    EXPECT_EQ(frame.link().f_internal, playerlink::InternalMemorySelected);
    EXPECT_TRUE(view.internalButton()->isChecked());
    expectPicturesSelect(view, Memory::Internal);
    EXPECT_TRUE(deleteButton->isEnabled());
    EXPECT_TRUE(rig->boxes.empty());
}

TEST(MemoryView, ChoosingTheCardWhenNoneIsInsertedListsItOnceThenFallsBackToTheInternalMemory) {
    auto rig = startWithFiles();
    CMainFrame& frame = rig->frame();
    CMp3TreeView& view = *frame.mp3Tree();
    // Ejected after the start, when the window has already seen the card, so its button is still
    // there to be pressed.
    rig->player().ejectCard();
    // Drops what the start logged, so that the count below covers only the listings this press
    // causes.
    rig->player().clearLog();

    clickCentre(view.externalButton());

    std::size_t cardListings = 0;
    for (const std::string& line : rig->player().logLines())
        if (line.find("Directory for the card") != std::string::npos)
            ++cardListings;
    // Exactly one attempt at the card: none would mean the press was ignored, and two would mean
    // the fallback asked the card again.
    EXPECT_EQ(cardListings, 1u);
    EXPECT_EQ(playerRows(frame), InternalFiles);
    EXPECT_EQ(frame.link().f_internal, playerlink::InternalMemorySelected);
    EXPECT_TRUE(view.internalButton()->isChecked());
    EXPECT_FALSE(view.externalButton()->isChecked());
    expectPicturesSelect(view, Memory::Internal);
    EXPECT_TRUE(rig->boxes.empty());
}

TEST(MemoryView, ThePicturesFollowTheSelectedMemoryWheneverTheViewIsPainted) {
    auto rig = startWithFiles();
    CMp3TreeView& view = *rig->frame().mp3Tree();
    // The selection changes without the view choosing it (as a listing of another part of
    // the program may): the next paint shows it.
    rig->frame().link().f_internal = playerlink::CardSelected;
    // repaint() paints before it returns, so the pictures can be compared at once without running
    // the event loop.
    view.repaint();
    expectPicturesSelect(view, Memory::Card);
    rig->frame().link().f_internal = playerlink::InternalMemorySelected;
    view.repaint();
    expectPicturesSelect(view, Memory::Internal);
}

// The failed refresh may report the loss but not act on it: the rows, buttons and enabled commands
// stay as they were, and emptying the list is left to a later tick.
TEST(MemoryView, RefreshWithTheCablePulledShowsOneBoxAndChangesNothingElseNotEvenByATickMeanwhile) {
    auto rig = startWithFiles();
    CMainFrame& frame = rig->frame();
    ASSERT_FALSE(frame.link().deviceOpen());  // the first listing closed it
    const PlayerSideLook before = lookOf(frame);
    rig->player().pullCable();

    // A tick of the poll while the box is open would find the player gone; the refresh
    // still talks to the window, so the tick must leave everything alone.
    std::vector<PlayerSideLook> duringBox;
    // Runs while the box is open, and makes the tick fall in the middle of the refresh instead of
    // after it.
    rig->duringBox = [&](const ShownBox&) {
        rig->tick();
        duringBox.push_back(lookOf(frame));
    };
    clickCentre(frame.mp3Tree()->refreshButton());
    // The hook holds references to locals that are destroyed before the rig, so it must not stay
    // behind for a box shown later.
    rig->duringBox = nullptr;

    ASSERT_EQ(rig->boxes.size(), 1u);
    EXPECT_EQ(rig->boxes[0].text, frame.hub().texts.szMsgDisconnect);
    EXPECT_EQ(rig->boxes[0].caption, frame.hub().texts.AppTitle);
    EXPECT_EQ(rig->boxes[0].icon, playerfiles::MessageIcon::Error);
    // Shows that the hook really ran, once; otherwise the comparison of the look during the box
    // would have nothing to compare.
    ASSERT_EQ(duringBox.size(), 1u);
    EXPECT_EQ(duringBox[0], before);
    EXPECT_EQ(lookOf(frame), before);
    EXPECT_TRUE(frame.pollTimerActive());
}

TEST(MemoryView, NarrowedOrLoweredBelowItsLeastSizeTheViewTakesTheSpaceBack) {
    auto rig = startWithFiles();
    CMainFrame& frame = rig->frame();
    CMp3TreeView& view = *frame.mp3Tree();
    // The least size the view restores; the sizes dragged to below, 80 and 100, both lie under it.
    constexpr int LeastWidth = 130, LeastHeight = 220;
    constexpr int Narrow = 80, Low = 100;
    ASSERT_GT(view.width(), LeastWidth);
    ASSERT_GT(view.height(), LeastHeight);

    QSplitter* columns = frame.splitter(3);
    const QList<int> widths = columns->sizes();
    // The neighbour gets what the view loses, so the sum stays the same: columns of 200 and 600
    // would become 80 and 720.
    columns->setSizes({Narrow, widths[0] + widths[1] - Narrow});
    ASSERT_EQ(view.width(), Narrow);  // the user's drag took effect first
    // The view corrects its size only once events are handled, which is why the narrow width could
    // still be seen on the line before.
    settle();
    EXPECT_EQ(view.width(), LeastWidth);
    // The regained width comes out of the neighbouring column, so the two together are as wide as
    // before.
    EXPECT_EQ(columns->sizes()[0] + columns->sizes()[1], widths[0] + widths[1]);

    QSplitter* rows = frame.splitter(2);
    const QList<int> heights = rows->sizes();
    // Here the view is the second part of the splitter, so its low height goes last, unlike the
    // width above.
    rows->setSizes({heights[0] + heights[1] - Low, Low});
    ASSERT_EQ(view.height(), Low);
    settle();
    EXPECT_EQ(view.height(), LeastHeight);
    EXPECT_EQ(rows->sizes()[0] + rows->sizes()[1], heights[0] + heights[1]);
}

TEST(MemoryView, TheControlsStandInAColumnCentredOnTheViewsWidth) {
    auto rig = startWithFiles();
    CMainFrame& frame = rig->frame();
    CMp3TreeView& view = *frame.mp3Tree();
    // Both widths are above the least width of 130, so the view keeps them and does not push the
    // splitter back.
    for (int width : {300, 180}) {
        QSplitter* columns = frame.splitter(3);
        const QList<int> widths = columns->sizes();
        columns->setSizes({width, widths[0] + widths[1] - width});
        settle();
        ASSERT_EQ(view.width(), width);

        const QRect internal = view.internalButton()->geometry();
        const QRect external = view.externalButton()->geometry();
        const QRect refresh = view.refreshButton()->geometry();
        // The internal button alone sets the left edge of the column, rounded down: a button 101
        // wide in a view of 180 starts at 39.
        const int x = (width - internal.width()) / 2;
        // The heights come from the controls themselves, and each position builds on those above
        // it. With buttons 20 high and a Refresh 24 high, the tops are 10 for the internal button,
        // 30 for its picture, 60 for the external button, 80 for its picture and 114 for Refresh.
        const int hi = internal.height(), he = external.height(), bh = refresh.height();
        EXPECT_EQ(internal.topLeft(), QPoint(x, 10)) << width;
        EXPECT_EQ(view.internalPicture()->geometry(), QRect(x + 40, hi + 10, 32, 32)) << width;
        EXPECT_EQ(external.topLeft(), QPoint(x, hi + 40)) << width;
        EXPECT_EQ(view.externalPicture()->geometry(), QRect(x + 40, hi + he + 40, 32, 32)) << width;
        EXPECT_EQ(refresh.topLeft(), QPoint(x + 10, hi + he + bh + 50)) << width;
    }
}
