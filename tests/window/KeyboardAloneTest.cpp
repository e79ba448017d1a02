// SPDX-License-Identifier: GPL-3.0-or-later
// The window with the keyboard alone, beside the described keys: F6 and Shift+F6 go from
// pane to pane; after a box or a command the focus is back where it was (or on the list the
// command worked on); keys move through the folder tree without listing each folder passed
// (the folder the keys rest on is listed, or the one Enter is pressed on); the current row
// and the focused button show a frame of the highlight colour.

#include "PcViewsDriver.h"
#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "shell/FrameStatusBar.h"
#include "skins/CListCtrlImg.h"
#include "skins/CTreeCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

void press(QWidget* at, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(at, static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();
}

void activate(CMainFrame& frame) {
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
}

}  // namespace

TEST(KeyboardAlone, F6AndShiftF6GoFromPaneToPane) {
    WindowRig rig({.playerFiles = {{"song.mp3", "s"}}});
    CMainFrame& frame = rig.frame();
    activate(frame);
    frame.pcTree()->tree()->setFocus();
    const std::vector<QWidget*> order = {frame.pcList()->list(), frame.mp3Tree()->internalButton(),
                                         frame.mp3List()->list(), frame.topView()->control(BarCommand::DownLoad),
                                         frame.pcTree()->tree()};
    for (QWidget* expected : order) {
        press(focused(), Qt::Key_F6);
        EXPECT_EQ(focused(), expected) << (focused() ? focused()->objectName().toStdString() : "nothing");
    }
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        press(focused(), Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(focused(), *it) << (focused() ? focused()->objectName().toStdString() : "nothing");
    }
}

// After a command's box the focus is on the list again, not on nothing: the keys go on
// working (Down, Return) without a Tab first.
TEST(KeyboardAlone, TheFocusComesBackAfterACommandAndItsBox) {
    WindowRig rig({.playerFiles = {{"one.mp3", "1"}, {"two.mp3", "2"}, {"three.mp3", "3"}}});
    rig.writePcFile("Keys/tune.mp3", std::string(2000, 't'));
    showPcFolder(rig, "Keys");
    CMainFrame& frame = rig.frame();
    activate(frame);
    CListCtrlImg* playerRows = frame.mp3List()->list();
    clickRow(playerRows, 0);
    playerRows->setFocus();

    press(playerRows, Qt::Key_Delete);  // Delete, its wait dialog and "Deleting file(s) completed"
    ASSERT_FALSE(rig.boxes.empty());
    activate(frame);  // as a window manager does when the wait dialog goes
    EXPECT_EQ(frame.focusWidget(), playerRows);

    // Started by its button: back on the button.
    clickRow(playerRows, 0);
    QAbstractButton* deleteButton = frame.topView()->control(BarCommand::Delete);
    deleteButton->setFocus();
    press(deleteButton, Qt::Key_Space);
    activate(frame);
    EXPECT_EQ(playerRows->topLevelItemCount(), 1);
    EXPECT_EQ(frame.focusWidget(), deleteButton->isEnabled() ? static_cast<QWidget*>(deleteButton) : playerRows);

    // The DownLoad of a PC row by Enter: the PC list.
    CListCtrlImg* pcRows = frame.pcList()->list();
    clickRow(pcRows, 0);
    pcRows->setFocus();
    rig.boxes.clear();
    press(pcRows, Qt::Key_Return);
    activate(frame);
    ASSERT_EQ(rig.boxTexts(), std::vector<std::string>{"Download completed"});
    EXPECT_EQ(frame.focusWidget(), pcRows);
}

// Keys move through the tree at once, the PC list follows the folder they rest on; Enter
// lists at once; a click lists at once.
TEST(KeyboardAlone, KeysMoveThroughTheTreeAndTheListFollowsWhereTheyRest) {
    WindowRig rig;
    for (const char* name : {"A/a.mp3", "B/b.mp3", "C/c.mp3", "D/d.mp3"})
        rig.writePcFile(name, "x");
    QTreeWidgetItem* first = showPcFolder(rig, "A");
    ASSERT_NE(first, nullptr);
    CMainFrame& frame = rig.frame();
    activate(frame);
    CTreeCtrlImg* tree = pcTree(rig);
    tree->setFocus();
    QSignalSpy chosen(frame.pcTree(), &CPcTreeView::folderChosen);

    for (int i = 0; i < 3; ++i)
        press(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("D"));
    EXPECT_EQ(chosen.count(), 0) << "no folder passed is listed";
    EXPECT_EQ(columnTexts(frame.pcList()->list(), 0), QStringList{"a.mp3"});
    ASSERT_TRUE(chosen.wait(2000));
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(columnTexts(frame.pcList()->list(), 0), QStringList{"d.mp3"});

    press(tree, Qt::Key_Up);
    press(tree, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_EQ(columnTexts(frame.pcList()->list(), 0), QStringList{"c.mp3"});

    clickItem(tree, childNamed(pcRootItem(rig), QStringLiteral("A")));
    EXPECT_EQ(columnTexts(frame.pcList()->list(), 0), QStringList{"a.mp3"});
}

// The current row and the focused button are framed in the palette's highlight colour.
TEST(KeyboardAlone, TheCurrentRowAndTheFocusedButtonShowAFrame) {
    WindowRig rig({.playerFiles = {{"one.mp3", "1"}, {"two.mp3", "2"}}});
    CMainFrame& frame = rig.frame();
    activate(frame);
    CListCtrlImg* rows = frame.mp3List()->list();
    rows->setFocus();
    rows->setCurrentItem(rows->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    settle();
    const QImage picture = rows->viewport()->grab().toImage();
    const QRect row = rows->visualItemRect(rows->topLevelItem(1));
    const QColor highlight = rows->palette().color(QPalette::Highlight);
    EXPECT_EQ(picture.pixelColor(row.left() + 1, row.center().y()), highlight);
    EXPECT_EQ(picture.pixelColor(row.center().x(), row.top()), highlight);

    QPushButton plain(QStringLiteral("Plain"), &frame);
    QPushButton byDefault(QStringLiteral("Default"), &frame);
    byDefault.setDefault(true);
    plain.setGeometry(10, 10, 100, 30);
    byDefault.setGeometry(120, 10, 100, 30);
    plain.show();
    byDefault.show();
    plain.setFocus();
    settle();
    const QImage focusedButton = plain.grab().toImage();
    const QImage defaultButton = byDefault.grab().toImage();
    EXPECT_EQ(focusedButton.pixelColor(4, 15), plain.palette().color(QPalette::Highlight));
    EXPECT_NE(defaultButton.pixelColor(4, 15), byDefault.palette().color(QPalette::Highlight));
}

// What a screen reader is told of the panes is in the program's language.
TEST(KeyboardAlone, ThePanesAreNamedInTheProgramsLanguage) {
    const struct {
        int languageId;
        const char* folders;
        const char* pcFiles;
        const char* playerFiles;
        const char* state;
    } cases[] = {
        {1033, "PC folders", "PC files", "Player files", "State"},
        {1042, "PC 폴더", "PC 파일", "플레이어 파일", "상태"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languageId);
        WindowRig rig({.languageId = c.languageId});
        CMainFrame& frame = rig.frame();
        EXPECT_EQ(frame.pcTree()->tree()->accessibleName(), QString::fromUtf8(c.folders));
        EXPECT_EQ(frame.pcList()->list()->accessibleName(), QString::fromUtf8(c.pcFiles));
        EXPECT_EQ(frame.mp3List()->list()->accessibleName(), QString::fromUtf8(c.playerFiles));
        const auto* state = frame.statusBarPanes()->findChild<QWidget*>(QStringLiteral("pane3"));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->accessibleName(), QString::fromUtf8(c.state));
        frame.setStatusText(3, "Completed");
        EXPECT_EQ(state->accessibleName(), QString::fromUtf8(c.state) + QStringLiteral(": Completed"));
    }
}
