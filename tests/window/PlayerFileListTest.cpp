// SPDX-License-Identifier: GPL-3.0-or-later
// The player file list: its columns, the directory's order that no header click changes,
// whole-row selection, and what a click in it does to the command bar.

#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CTopView.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace windowtest;
using playersim::Memory;

namespace {

// Column 0 is the file name, the one playerRows reads when no column is given.
constexpr int SizeColumn = 1;
constexpr int TypeColumn = 2;

}  // namespace

TEST(PlayerFileList, ColumnsHaveTheirWidthsAndTheHeadersOfTheSystemLanguage) {
    struct Case {
        int languageId;
        QStringList headers;
    } const cases[] = {
        {1033, {"Filename", "Size", "Type"}},
        {1042, {QString::fromUtf8("파일명"), QString::fromUtf8("크기"), QString::fromUtf8("종류")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        // A new window for each language, with the language given in the options so that it is set
        // before the headers are made.
        auto rig = startWithFiles({.languageId = c.languageId});
        const CListCtrlImg& list = *rig->frame().mp3List()->list();
        ASSERT_EQ(list.columnCount(), 3);
        const int widths[] = {182, 80, 80};
        // The expected width is the larger of the fixed one and what the longest text needs. If
        // "UnKnown File" needs 95 pixels, the Type column is expected to be 95 wide, not 80; the
        // name column has no such text and must be exactly 182.
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(list.headerItem()->text(column), c.headers[column]);
            // The largest size a player file can have fits: the described width, or wider in
            // a font that needs more.
            const int needs = column == SizeColumn   ? list.columnWidthFor(QStringLiteral("4,194,304 KB"))
                              : column == TypeColumn ? list.columnWidthFor(QStringLiteral("UnKnown File"))
                                                     : 0;
            EXPECT_EQ(list.columnWidth(column), std::max(widths[column], needs));
        }
        // Sizes line up on the right, header and rows alike; the other columns on the left.
        EXPECT_TRUE(Qt::Alignment(list.headerItem()->textAlignment(SizeColumn)) & Qt::AlignRight);
        EXPECT_FALSE(Qt::Alignment(list.headerItem()->textAlignment(TypeColumn)) & Qt::AlignRight);
        // Checked before the loop, which would pass without looking at anything if the list were
        // empty.
        ASSERT_EQ(list.GetItemCount(), static_cast<int>(InternalFiles.size()));
        for (int row = 0; row < list.GetItemCount(); ++row)
            EXPECT_TRUE(Qt::Alignment(list.topLevelItem(row)->textAlignment(SizeColumn)) & Qt::AlignRight);
        // The files are 1000 bytes long, a little under a kilobyte, and must show as "1 KB" and
        // not as 0.
        EXPECT_EQ(playerRows(rig->frame(), SizeColumn), std::vector<std::string>(InternalFiles.size(), "1 KB"));
    }
}

TEST(PlayerFileList, AHeaderClickLeavesTheDirectoryOrder) {
    // Neither sorted by name nor by size, in either direction.
    auto rig = std::make_unique<WindowRig>(RigOptions{.show = false});
    // By name the order would be alpha, bravo, charlie, and by size alpha, charlie, bravo. Neither
    // these nor their reverses equal the order of putting, so any sorting shows up.
    putPlayerFile(rig->player(), Memory::Internal, "bravo.mp3", 3000);
    putPlayerFile(rig->player(), Memory::Internal, "alpha.mp3", 1000);
    putPlayerFile(rig->player(), Memory::Internal, "charlie.mp3", 2000);
    // Shown only now, so that the first listing already finds the three files.
    showWindow(rig->frame());
    CListCtrlImg& list = *rig->frame().mp3List()->list();
    const std::vector<std::string> order{"bravo.mp3", "alpha.mp3", "charlie.mp3"};
    ASSERT_EQ(playerRows(rig->frame()), order);

    QHeaderView* header = list.header();
    // Two clicks on each column, because a second click on a sortable header usually turns the
    // direction round.
    for (int column = 0; column < 3; ++column)
        for (int clicks = 0; clicks < 2; ++clicks) {
            // The section's position is counted in the viewport, which is also the widget that
            // gets the click. Half the section's width keeps the click away from the edges, where
            // a press would start a resize.
            const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                header->height() / 2);
            clickAt(header->viewport(), middle);
            EXPECT_EQ(playerRows(rig->frame()), order) << "column " << column << ", click " << clicks + 1;
        }
}

// Clicks the Type cell and not the name, since a list that selects by the name alone would pass a
// click on column 0. Row 1 exists because InternalFiles holds two names.
TEST(PlayerFileList, AClickSelectsTheWholeRow) {
    auto rig = startWithFiles();
    CListCtrlImg& list = *rig->frame().mp3List()->list();
    const QRect typeCell = list.visualRect(list.model()->index(1, TypeColumn));
    clickAt(list.viewport(), typeCell.center());
    EXPECT_EQ(list.selectedRows(), std::vector<int>{1});
    EXPECT_TRUE(list.selectionModel()->isRowSelected(1, {}));
}

TEST(PlayerFileList, AClickOnARowOrBelowTheRowsEnablesDeleteAndDisablesConvert) {
    struct Case {
        const char* where;
        bool onRow;
    } const cases[] = {{"on a row", true}, {"below the last row", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto rig = startWithFiles();
        CMainFrame& frame = rig->frame();
        const CTopView& bar = *frame.topView();
        CListCtrlImg& list = *frame.mp3List()->list();
        // The card's listing has disabled Delete; Convert is on since the player answered.
        clickCentre(frame.mp3Tree()->externalButton());
        // Both buttons start in the state opposite to the one expected at the end, so the click
        // itself must have switched them.
        ASSERT_FALSE(bar.m_delete->isEnabled());
        ASSERT_TRUE(bar.m_conv->isEnabled());
        ASSERT_EQ(list.GetItemCount(), static_cast<int>(CardFiles.size()));

        // The second point lies one row height under the last row's bottom. For a row from y = 0
        // to 19 that is y = 39, still inside the space the next row would take.
        const QRect lastRow = list.visualRect(list.model()->index(list.GetItemCount() - 1, 0));
        const QPoint belowRows(lastRow.center().x(), lastRow.bottom() + lastRow.height());
        const QPoint where = c.onRow ? lastRow.center() : belowRows;
        // A list too short to have free space below its rows would make the click miss the
        // viewport.
        ASSERT_LT(where.y(), list.viewport()->height());
        clickAt(list.viewport(), where);

        EXPECT_TRUE(bar.m_delete->isEnabled());
        EXPECT_FALSE(bar.m_conv->isEnabled());
        // The buttons switch in both cases, but only the click on the row may leave a selection.
        EXPECT_EQ(list.selectedRows().empty(), !c.onRow);
    }
}
