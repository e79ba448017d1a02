// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps for the next start: the three pane sizes (saved by Exit and by the
// close box, applied once) and the folder the PC file list shows.

#include "WindowRig.h"

#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// The defaulted comparison covers all six numbers, so a single EXPECT_EQ can match what was stored
// against what was shown.
struct PaneSizes {
    int treeWidth, treeHeight, listWidth, listHeight, memoryWidth, memoryHeight;
    bool operator==(const PaneSizes&) const = default;
};

// The values are filled in by position, so the reads must follow the member order of PaneSizes.
// The memory tree's sizes are kept under SIZEMPTREE.
PaneSizes stored(CMainFrame& frame) {
    Profile& p = frame.profile();
    auto get = [&](const char* section, const char* key) {
        return p.GetProfileInt(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    return {get("SIZEPCTREE", "WIDTH"),  get("SIZEPCTREE", "HEIGHT"), get("SIZEPCLIST", "WIDTH"),
            get("SIZEPCLIST", "HEIGHT"), get("SIZEMPTREE", "WIDTH"),  get("SIZEMPTREE", "HEIGHT")};
}

PaneSizes shown(CMainFrame& frame) {
    return {frame.pcTree()->width(),  frame.pcTree()->height(), frame.pcList()->width(),
            frame.pcList()->height(), frame.mp3Tree()->width(), frame.mp3Tree()->height()};
}

// Moves only the border between the first two panes: the second gets what is left of their sum, so
// 200 and 500 with a size of 300 become 300 and 400. Keeping the sum matters because QSplitter
// spreads any surplus or shortage over its panes, and the first would then miss the asked size.
// The splitter must have at least two panes.
void setFirstPane(QSplitter* splitter, int size) {
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({size, sizes[0] + sizes[1] - size});
    settle();
}

}  // namespace

TEST(Settings, FirstStartKeepsTheCreationSizes) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    const int w = frame.splitter(1)->width();
    // A third of the width for the PC tree (within the splitter bar's width).
    EXPECT_NEAR(frame.pcTree()->width(), w / 3.0, frame.splitter(1)->handleWidth() + 1);
    EXPECT_EQ(frame.InitSize(), 1);
}

TEST(Settings, ExitAndTheCloseBoxStoreTheSameSizesAndTheNextStartAppliesThem) {
    // Each way of closing gets its own rig, so sizes stored by Exit cannot make the close box
    // pass.
    for (const bool byExit : {true, false}) {
        SCOPED_TRACE(byExit ? "Exit" : "close box");
        WindowRig rig;
        CMainFrame& frame = rig.frame();
        setFirstPane(frame.splitter(1), 300);
        setFirstPane(frame.splitter(2), 250);
        setFirstPane(frame.splitter(3), 180);
        // Taken while the window is still open. Comparing the store with this also checks the
        // three dimensions that no splitter call sets.
        const PaneSizes before = shown(frame);
        if (byExit)
            QTest::mouseClick(frame.topView()->m_exit, Qt::LeftButton);
        else
            frame.close();
        EXPECT_FALSE(frame.isVisible());
        EXPECT_EQ(stored(frame), before);
        // Shows that the splitters really took the asked sizes. Without these checks, stored and
        // shown could agree on some other size.
        EXPECT_EQ(before.treeWidth, 300);
        EXPECT_EQ(before.listHeight, 250);
        EXPECT_EQ(before.memoryWidth, 180);

        rig.restart({});
        CMainFrame& next = rig.frame();
        EXPECT_EQ(next.pcTree()->width(), 300);
        EXPECT_EQ(next.pcList()->height(), 250);
        EXPECT_EQ(next.mp3Tree()->width(), 180);
        // Applied once: a later resize keeps what the user makes of the panes.
        setFirstPane(next.splitter(1), 400);
        // The tree stands at 400 before this resize. Applying the stored sizes a second time would
        // put it back to 300, which the last check rules out.
        next.resize(next.width() - 10, next.height());
        settle();
        EXPECT_NE(next.pcTree()->width(), 300);
    }
}

TEST(Settings, AStoredSizeWithAZeroHeightIsNotApplied) {
    WindowRig rig;
    const int creationWidth = rig.frame().pcTree()->width();
    rig.frame().profile().WriteProfileInt("SIZEPCTREE", "WIDTH", 333);
    // The width of 333 is usable by itself, so the zero height alone must be enough to reject the
    // pair.
    rig.frame().profile().WriteProfileInt("SIZEPCTREE", "HEIGHT", 0);
    rig.frame().profile().sync();
    rig.restart({});
    EXPECT_EQ(rig.frame().pcTree()->width(), creationWidth);
}

TEST(Settings, TheCloseBoxIsRefusedWhileACommandHoldsTheWindow) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    // The window can be held in two ways, by the disabled buttons and by the busy counter. Each
    // hold is released before the next is tried, so each refusal has one cause, and the last close
    // succeeds with both gone.
    frame.topView()->DisableButton();
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    frame.topView()->EnableButton();
    {
        const BusyCounter::Scope busy(frame.busyCounter());  // a listing or a wait without the lock
        EXPECT_FALSE(frame.close());
    }
    EXPECT_TRUE(frame.close());
}

TEST(Settings, TheWindowsPlaceAndTheColumnWidthsAreRestoredAtTheNextStart) {
    WindowRig rig;
    {
        // The block ends the use of this reference before the restart; afterwards the window is
        // asked for again.
        CMainFrame& frame = rig.frame();
        EXPECT_FALSE(frame.restoreWindowGeometry());  // nothing saved yet
        frame.setGeometry(20, 40, 640, 480);
        settle();
        frame.pcList()->list()->setColumnWidth(0, 250);
        frame.mp3List()->list()->setColumnWidth(2, 140);
        frame.close();
    }
    rig.restart({});
    CMainFrame& next = rig.frame();
    EXPECT_EQ(next.pcList()->list()->columnWidth(0), 250);
    EXPECT_EQ(next.mp3List()->list()->columnWidth(2), 140);
    // The column widths are checked before this call, as they come back with the start itself,
    // while the window's place is asked for here. A failed restore ends the test, since comparing
    // the geometry would then say nothing.
    ASSERT_TRUE(next.restoreWindowGeometry());
    EXPECT_EQ(next.geometry(), QRect(20, 40, 640, 480));

    // A saved value that is not a geometry is left alone.
    next.profile().WriteProfileString("WINDOW", "GEOMETRY", "not a geometry");
    EXPECT_FALSE(next.restoreWindowGeometry());
}
