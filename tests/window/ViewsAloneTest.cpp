// SPDX-License-Identifier: GPL-3.0-or-later
// The views built alone, without the main frame: each is handed only the services it
// uses, and says upward what the user did.

#include "desktop/PcVolumes.h"
#include "desktop/Profile.h"
#include "platform/LanguageId.h"
#include "skins/CListCtrlImg.h"
#include "skins/CTreeCtrlImg.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"
#include "views/PcFileTexts.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// A profile in a folder of the test's own.
class ViewsAlone : public ::testing::Test {
protected:
    // Set on the class, not on `profile`, so it reaches beyond this object. A new fixture is built
    // for each test, which points it at that test's own folder again.
    ViewsAlone() { Profile::useSettingsFolder(QString::fromStdString(settings.path())); }
    // Declared before `profile` so that it is destroyed after it and the folder outlives the
    // profile.
    testsupport::TempDir settings;
    Profile profile{QStringLiteral("PlayerDesk views test")};
};

// Names come in row order, so comparing the list checks the sorting too.
QStringList rowNames(const CPcListView& view) {
    QStringList names;
    for (int row = 0; row < view.list()->GetItemCount(); ++row)
        names << view.list()->GetItemText(row, CPcListView::NameColumn);
    return names;
}

}  // namespace

TEST_F(ViewsAlone, ThePcFileListListsAFolderAndSaysWhatTheUserDid) {
    testsupport::TempDir folder;
    testsupport::writeFileText(folder.file("song.mp3"), std::string(3000, 's'));
    testsupport::writeFileText(folder.file("memo.g726"), std::string(100, 'm'));
    testsupport::writeFileText(folder.file("notes.txt"), "n");
    CPcListView view(platform::EnglishLanguageId, profile, QString());
    view.resize(400, 300);
    view.OnInitialUpdate();
    // The spies start after OnInitialUpdate, so signals from setting up are not counted.
    QSignalSpy sizes(&view, &CPcListView::selectedSizeChanged);
    QSignalSpy clicks(&view, &CPcListView::clicked);
    QSignalSpy converts(&view, &CPcListView::convertRequested);

    view.LoadFolder(QString::fromStdString(folder.path() + "/"));
    EXPECT_EQ(rowNames(view), (QStringList{"memo.g726", "song.mp3"}));
    ASSERT_GE(sizes.count(), 1);  // the new rows start unselected, and the pane is told so

    view.show();
    // The row's rectangle is only dependable once the window is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRect firstRow = view.list()->visualItemRect(view.list()->topLevelItem(0));
    // Item views take mouse events on their viewport, and visualItemRect answers in its
    // coordinates.
    QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, Qt::NoModifier, firstRow.center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(view.selectedNames(), std::vector<std::string>{"memo.g726"});
    // The first row is memo.g726, written with 100 bytes. The last signal is read because loading
    // the folder has already sent at least one.
    EXPECT_EQ(sizes.last().at(0).toString(), pcfiletexts::selectedSizeText(pcfiletexts::selectionBytes(100)));

    // A voice file converts from the menu, unless a conversion runs.
    for (const bool running : {false, true}) {
        view.setConversionRunning(running);
        std::unique_ptr<QMenu> menu(view.buildContextMenu());
        // Found by position: an entry added above the third one would shift it. The menu is built
        // after the running state is set, anew in each round.
        QAction* convert = menu->actions().at(2);
        EXPECT_EQ(convert->isEnabled(), !running);
        convert->trigger();
    }
    // Both rounds trigger the action, but only the one without a running conversion may ask for a
    // convert.
    EXPECT_EQ(converts.count(), 1);
}

TEST_F(ViewsAlone, TheFolderTreeShowsItsVolumesAndSaysWhichFolderWasChosen) {
    testsupport::TempDir root;
    std::filesystem::create_directories(root.file("Music/Albums"));
    // The view gets its volumes from this function, which holds `root` by reference, so `root`
    // must be declared first and outlive the view.
    CPcTreeView view(profile, [&root] { return std::vector<PcVolume>{{QString::fromStdString(root.path() + "/")}}; });
    view.resize(300, 400);
    view.OnInitialUpdate();
    QSignalSpy chosen(&view, &CPcTreeView::folderChosen);
    QSignalSpy rebuilt(&view, &CPcTreeView::childrenRebuilt);

    QTreeWidgetItem* volume = view.tree()->topLevelItem(0);
    ASSERT_NE(volume, nullptr);
    volume->setExpanded(true);
    // Expanding the volume is what fills it: one rebuild, with Music as its single child. Albums
    // lies a level deeper and is not counted.
    EXPECT_EQ(rebuilt.count(), 1);
    ASSERT_EQ(volume->childCount(), 1);
    view.tree()->setCurrentItem(volume->child(0));
    ASSERT_EQ(chosen.count(), 1);
    // The chosen folder is told as a full path ending in a slash, the form LoadFolder is given in
    // the test above.
    EXPECT_EQ(chosen.last().at(0).toString(), QString::fromStdString(root.path() + "/Music/"));
}

TEST_F(ViewsAlone, TheCommandBarSaysEachCommandAndMessageAndDecidesNothing) {
    CTopView bar;
    bar.OnInitDialogBar();
    QSignalSpy commands(&bar, &CTopView::commandChosen);
    QSignalSpy messages(&bar, &CTopView::messageReceived);
    QTest::mouseClick(bar.m_download, Qt::LeftButton);
    QTest::mouseClick(bar.m_allselect, Qt::LeftButton);
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands.at(0).at(0).value<BarCommand>(), BarCommand::DownLoad);
    EXPECT_EQ(commands.at(1).at(0).value<BarCommand>(), BarCommand::AllFiles);

    // DisableButton sends the first message, Lock, and OnMessage(0, 3) the second, EnableDelete.
    // The 7 adds none, so the count stays at two.
    bar.DisableButton();
    bar.OnMessage(0, 3);
    bar.OnMessage(0, 7);  // no message
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.at(0).at(0).value<CommandBarMessage>(), CommandBarMessage::Lock);
    EXPECT_EQ(messages.at(1).at(0).value<CommandBarMessage>(), CommandBarMessage::EnableDelete);
    // Nothing was locked by the bar itself: that is the frame's to decide.
    EXPECT_TRUE(bar.m_download->isEnabled());
}
