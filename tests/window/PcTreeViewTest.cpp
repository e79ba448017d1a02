// SPDX-License-Identifier: GPL-3.0-or-later
// The PC folder tree: its root, folders filled one level at a time, the selection that
// lists a folder, opening and closing that leave the list alone, and the saved folder
// reopened at start.

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "shell/CMainFrame.h"
#include "skins/CListCtrlImg.h"
#include "skins/CTreeCtrlImg.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QIcon>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Folders Music/Rock, Music/Jazz (empty) and Talk, with one song in each of Music, Rock
// and Talk.
class PcTree : public ::testing::Test {
protected:
    // rig_ is a member, so it is fully built before this body runs and its PC folder can be
    // written to. Tests that need more folders add them before opening the parent.
    PcTree() {
        rig_.writePcFile("Music/music.mp3", "m");
        rig_.writePcFile("Music/Rock/rock.mp3", "r");
        std::filesystem::create_directories(rig_.pcPath("Music/Jazz"));
        rig_.writePcFile("Talk/talk.mp3", "t");
    }

    // Stores the folder under the entry that the next start reads. The running window does not
    // react to it, so callers follow with rig_.restart.
    void saveFolder(const QString& path) {
        rig_.frame().profile().WriteProfileString(QStringLiteral("PATH"), QStringLiteral("DIRECTORY"), path);
        rig_.frame().profile().sync();
    }

    // These helpers go through rig_ at each call, so they also serve after a restart. Item
    // pointers taken before a restart are not used again; the tests look the items up anew.
    QStringList listedNames() { return columnTexts(pcList(rig_), 0); }
    CPcTreeView& treeView() { return *rig_.frame().pcTree(); }
    QString shownFolder() { return rig_.frame().pcList()->shownFolder(); }
    // Reads the selection and not the current item, which Qt tracks separately. Null is a valid
    // answer: several tests expect that nothing is selected.
    QTreeWidgetItem* selectedItem() {
        const auto selected = pcTree(rig_)->selectedItems();
        return selected.isEmpty() ? nullptr : selected.first();
    }

    WindowRig rig_;
};

// QIcon has no equality operator, so icons are compared by the pixels they draw at one fixed size.
QImage pictureOf(const QIcon& icon, QIcon::Mode mode) { return icon.pixmap(QSize(16, 16), mode).toImage(); }

}  // namespace

TEST_F(PcTree, TheVolumeIsTheRootWithItsMountPathAndAnExpandButton) {
    ASSERT_EQ(pcTree(rig_)->topLevelItemCount(), 1);
    QTreeWidgetItem* root = pcRootItem(rig_);
    EXPECT_EQ(root->text(0), QString::fromStdString(rig_.pcRoot().path()));
    // A folder that has subfolders but was not opened yet holds a single child with the text "0".
    // The child is there to give the item its expand button; opening the folder replaces it with
    // the real subfolders.
    EXPECT_EQ(childTexts(root), QStringList{"0"});
    EXPECT_EQ(pictureOf(root->icon(0), QIcon::Normal), pictureOf(QIcon(":/icons/drive-harddisk.svg"), QIcon::Normal));
    // Nothing saved: nothing selected, nothing listed.
    EXPECT_EQ(selectedItem(), nullptr);
    EXPECT_EQ(pcList(rig_)->GetItemCount(), 0);
    EXPECT_EQ(treeView().ItemPath(root), pcFolderPath(rig_, ""));
}

TEST_F(PcTree, OpeningListsSubfoldersSortedWithButtonsOnlyWhereThereAreMore) {
    // b has a subfolder and A has none, which gives one new folder of each kind. Their names test
    // the sorting too: plain byte order would read A, Music, Talk, b.
    std::filesystem::create_directories(rig_.pcPath("b/inner"));
    std::filesystem::create_directories(rig_.pcPath("A"));
    rig_.writePcFile("a-file.mp3", "x");  // files are no folders
    QTreeWidgetItem* root = pcRootItem(rig_);
    clickExpandButton(pcTree(rig_), root);
    ASSERT_TRUE(root->isExpanded());
    EXPECT_EQ(childTexts(root), (QStringList{"A", "b", "Music", "Talk"}));  // case the last difference
    EXPECT_EQ(childTexts(childNamed(root, "Music")), QStringList{"0"});
    EXPECT_EQ(childTexts(childNamed(root, "b")), QStringList{"0"});
    // Talk holds a song but no folder, so it gets no "0" child and no expand button.
    EXPECT_EQ(childNamed(root, "A")->childCount(), 0);
    EXPECT_EQ(childNamed(root, "Talk")->childCount(), 0);

    QTreeWidgetItem* music = childNamed(root, "Music");
    EXPECT_EQ(treeView().ItemPath(music), pcFolderPath(rig_, "Music"));
    const QIcon folder = music->icon(0);
    // One icon carries both pictures: the closed folder for the normal state and the open one for
    // the selected state. The selected picture is therefore compared with the normal picture of
    // the open-folder file.
    EXPECT_EQ(pictureOf(folder, QIcon::Normal), pictureOf(QIcon(":/icons/tree-folder-closed.svg"), QIcon::Normal));
    EXPECT_EQ(pictureOf(folder, QIcon::Selected), pictureOf(QIcon(":/icons/tree-folder-open.svg"), QIcon::Normal));

    clickExpandButton(pcTree(rig_), music);
    EXPECT_EQ(childTexts(music), (QStringList{"Jazz", "Rock"}));
}

TEST_F(PcTree, ClosingAndOpeningAgainShowsAFolderMadeMeanwhile) {
    QTreeWidgetItem* music = openFolders(rig_, "Music");
    // Nothing waits for events here, so the open folder still shows its old children. That leaves
    // closing and reopening as the step that must bring Blues in.
    std::filesystem::create_directories(rig_.pcPath("Music/Blues"));
    EXPECT_EQ(childTexts(music), (QStringList{"Jazz", "Rock"}));
    clickExpandButton(pcTree(rig_), music);
    EXPECT_FALSE(music->isExpanded());
    // A closed folder keeps the children it had: they are read again when it opens.
    EXPECT_EQ(childTexts(music), (QStringList{"Jazz", "Rock"}));
    clickExpandButton(pcTree(rig_), music);
    EXPECT_EQ(childTexts(music), (QStringList{"Blues", "Jazz", "Rock"}));
}

// The choice has to arrive in three places: the rows, the folder the list remembers, and the
// frame's pcFolder, which is a std::string and so needs the conversion.
TEST_F(PcTree, SelectingAFolderListsItInThePcList) {
    showPcFolder(rig_, "Music/Rock");
    EXPECT_EQ(listedNames(), QStringList{"rock.mp3"});
    EXPECT_EQ(shownFolder(), pcFolderPath(rig_, "Music/Rock"));
    EXPECT_EQ(rig_.frame().pcFolder(), pcFolderPath(rig_, "Music/Rock").toStdString());
}

TEST_F(PcTree, OpeningOrClosingAnotherFolderKeepsTheShownFolder) {
    showPcFolder(rig_, "Talk");
    ASSERT_EQ(listedNames(), QStringList{"talk.mp3"});

    // showPcFolder opened the root on its way to Talk, so Music is a real item by now.
    QTreeWidgetItem* music = childNamed(pcRootItem(rig_), "Music");
    clickExpandButton(pcTree(rig_), music);
    ASSERT_TRUE(music->isExpanded());
    EXPECT_EQ(shownFolder(), pcFolderPath(rig_, "Talk"));
    EXPECT_EQ(listedNames(), QStringList{"talk.mp3"});
    EXPECT_EQ(rig_.frame().pcFolder(), pcFolderPath(rig_, "Talk").toStdString());
    // Compares item pointers: the selection must rest on Talk's own item after Music was opened
    // with its button.
    EXPECT_EQ(selectedItem(), childNamed(pcRootItem(rig_), "Talk"));

    // Closing the root takes the selected folder's item away: the list keeps its folder
    // and no other folder turns selected.
    clickExpandButton(pcTree(rig_), pcRootItem(rig_));
    EXPECT_FALSE(pcRootItem(rig_)->isExpanded());
    EXPECT_EQ(shownFolder(), pcFolderPath(rig_, "Talk"));
    EXPECT_EQ(listedNames(), QStringList{"talk.mp3"});
    EXPECT_EQ(selectedItem(), nullptr);
}

TEST_F(PcTree, OpeningAndClickingDisableDelete) {
    CTopView* bar = rig_.frame().topView();
    // This message serves to enable Delete, as the ASSERT confirms. It is sent again before each
    // action, since the action before it has just disabled the button.
    bar->OnMessage(0, 3);
    ASSERT_TRUE(bar->m_delete->isEnabled());
    clickExpandButton(pcTree(rig_), pcRootItem(rig_));
    EXPECT_FALSE(bar->m_delete->isEnabled());

    bar->OnMessage(0, 3);
    clickItem(pcTree(rig_), childNamed(pcRootItem(rig_), "Talk"));
    EXPECT_FALSE(bar->m_delete->isEnabled());

    bar->OnMessage(0, 3);
    // Five pixels above the bottom edge lies below the three visible rows, the root, Music and
    // Talk, so the click hits no item and must disable Delete all the same.
    const QPoint belowTheItems(5, pcTree(rig_)->viewport()->height() - 5);
    QTest::mouseClick(pcTree(rig_)->viewport(), Qt::LeftButton, Qt::NoModifier, belowTheItems);
    EXPECT_FALSE(bar->m_delete->isEnabled());
}

TEST_F(PcTree, TheSavedFolderIsReopenedAtStart) {
    saveFolder(pcFolderPath(rig_, "Music/Rock"));
    rig_.restart({});
    // No expand button is clicked after the restart. Finding Music and Rock as real children shows
    // that the start itself opened each folder on the way down.
    QTreeWidgetItem* root = pcRootItem(rig_);
    QTreeWidgetItem* music = childNamed(root, "Music");
    ASSERT_NE(music, nullptr);
    QTreeWidgetItem* rock = childNamed(music, "Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(music->isExpanded());
    EXPECT_EQ(selectedItem(), rock);
    EXPECT_EQ(shownFolder(), pcFolderPath(rig_, "Music/Rock"));
    EXPECT_EQ(listedNames(), QStringList{"rock.mp3"});
}

TEST_F(PcTree, ASavedFolderThatIsGoneLeavesItsDeepestExistingFolderSelected) {
    // The saved path is followed one folder at a time and stops at the first name not found.
    // Music/Gone/Deeper ends at Music, because Gone is missing and Deeper is not tried. music/Rock
    // ends at the root, because "music" does not match "Music", even though Music/Rock exists.
    struct Case {
        const char* saved;
        const char* selected;  // below the PC folder; "" for the root
    } cases[] = {
        {"Music/Gone/Deeper/", "Music"},
        {"music/Rock/", ""},  // names match with their letter case only
        {"Music/Jazz/Gone/", "Music/Jazz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The saved part is appended directly, so the root's path must end with its separator.
        saveFolder(pcFolderPath(rig_, "") + QString::fromLatin1(c.saved));
        rig_.restart({});
        // A null selection ends the test here, before ItemPath is called on it.
        ASSERT_NE(selectedItem(), nullptr);
        EXPECT_EQ(treeView().ItemPath(selectedItem()), pcFolderPath(rig_, QString::fromLatin1(c.selected)));
        EXPECT_EQ(shownFolder(), pcFolderPath(rig_, QString::fromLatin1(c.selected)));
    }
}

// Unlike a missing folder on a known volume, which falls back to the deepest folder found, a path
// under no root in the tree has nothing to fall back to. Selection, shown folder and rows all stay
// empty.
TEST_F(PcTree, ASavedFolderOnNoVolumeSelectsNothing) {
    saveFolder(QStringLiteral("/no-such-volume-here/Music/"));
    rig_.restart({});
    EXPECT_EQ(selectedItem(), nullptr);
    EXPECT_TRUE(shownFolder().isEmpty());
    EXPECT_EQ(pcList(rig_)->GetItemCount(), 0);
}

TEST_F(PcTree, HiddenFoldersShowOnlyWhenTurnedOnAndTheChoiceIsKept) {
    // A leading dot makes a folder hidden. One lies directly under the root and the other is
    // Talk's only subfolder, so both the listing and the expand button are put to the test.
    std::filesystem::create_directories(rig_.pcPath(".cache/inner"));
    std::filesystem::create_directories(rig_.pcPath("Talk/.trash"));  // Talk's only subfolder
    QTreeWidgetItem* root = pcRootItem(rig_);
    clickExpandButton(pcTree(rig_), root);
    EXPECT_EQ(childTexts(root), (QStringList{"Music", "Talk"}));
    EXPECT_EQ(childNamed(root, "Talk")->childCount(), 0);  // no expand button for a hidden folder

    // The change must show in the open root at once, without closing it. Talk now has a subfolder
    // that counts, so it gains the "0" child.
    treeView().setShowHiddenFolders(true);
    EXPECT_EQ(childTexts(pcRootItem(rig_)), (QStringList{".cache", "Music", "Talk"}));
    EXPECT_EQ(childTexts(childNamed(pcRootItem(rig_), "Talk")), QStringList{"0"});

    rig_.restart({});
    EXPECT_TRUE(rig_.frame().pcTree()->showsHiddenFolders());
    // Turning it off is checked across a restart as well, since the value saved as on has to be
    // overwritten.
    rig_.frame().pcTree()->setShowHiddenFolders(false);
    rig_.restart({});
    EXPECT_FALSE(rig_.frame().pcTree()->showsHiddenFolders());
}

TEST_F(PcTree, OpenFoldersFollowFoldersMadeAndRemovedElsewhereAndStayOpen) {
    // Gives Rock a child, so that it has an expand button and an open state that could be lost.
    std::filesystem::create_directories(rig_.pcPath("Music/Rock/Classic"));
    QTreeWidgetItem* music = openFolders(rig_, "Music");
    QTreeWidgetItem* rock = childNamed(music, "Rock");
    clickExpandButton(pcTree(rig_), rock);
    ASSERT_TRUE(rock->isExpanded());

    std::filesystem::create_directories(rig_.pcPath("Music/Blues"));
    std::filesystem::remove_all(rig_.pcPath("Music/Jazz"));
    // Here the folder stays open and no click helps: the tree must notice both changes while
    // events run, within a second. The check keeps using the music pointer, so the update has to
    // keep that item alive.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return childTexts(music) == QStringList{"Blues", "Rock"};
        },
        1000))
        << childTexts(music).join(' ').toStdString();
    // The open sub-folder is the same node, still open with its children.
    EXPECT_EQ(childNamed(music, "Rock"), rock);
    EXPECT_TRUE(rock->isExpanded());
    EXPECT_EQ(childTexts(rock), QStringList{"Classic"});
}
