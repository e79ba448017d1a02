// SPDX-License-Identifier: GPL-3.0-or-later
// Skins: the "Setup Environment" dialog and what it stores, the pictures the views take at
// their next start (and the files they refuse), and how the lists and the tree draw over
// them: the tiles move with the rows, a highlighted row spans from its label's left edge,
// a tree without a picture looks plain.

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "skins/CListCtrlImg.h"
#include "skins/CSkinDlg.h"
#include "skins/CTreeCtrlImg.h"
#include "skins/SkinPicture.h"
#include "support/FileBytes.h"
#include "views/CMp3ListView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace windowtest;

namespace {

// Differs from the 48 pixels of the built-in picture, so a list's tile size tells which of the two
// it uses.
constexpr int Tile = 16;

// A 16 x 16 picture: red on its top half, blue below, a green first column; easy to find.
void writeTilePicture(const std::string& path) {
    // The format has no alpha and BMP stores the pixels without loss, so the tests can compare
    // colours exactly.
    QImage image(Tile, Tile, QImage::Format_RGB32);
    for (int y = 0; y < Tile; ++y)
        for (int x = 0; x < Tile; ++x)
            image.setPixelColor(x, y, x == 0 ? Qt::green : (y < Tile / 2 ? Qt::red : Qt::blue));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}

// The colour the tile has at a distance from the tile origin. In C++ the remainder of a negative
// number is negative, so Tile is added before the second remainder: -3 gives -3, then 13, which is
// the column or row 3 before the next tile. The colour rule must stay the same as in
// writeTilePicture.
QColor tileColourAt(QPoint offset) {
    const int x = ((offset.x() % Tile) + Tile) % Tile, y = ((offset.y() % Tile) + Tile) % Tile;
    return x == 0 ? QColor(Qt::green) : (y < Tile / 2 ? QColor(Qt::red) : QColor(Qt::blue));
}

// Only writes the profile. A test that wants the views to take these pictures has to restart the
// rig afterwards.
void storeSkins(WindowRig& rig, const QString& explorer, const QString& fileList, const QString& player) {
    Profile& profile = rig.frame().profile();
    profile.WriteProfileString("SKIN", "EXPLORER", explorer);
    profile.WriteProfileString("SKIN", "FILELIST", fileList);
    profile.WriteProfileString("SKIN", "PLAYER", player);
    profile.sync();
}

}  // namespace

TEST(SetupEnvironment, SaveStoresTheThreePathsDefaultEmptiesThemAndCancelStoresNothing) {
    WindowRig rig;
    // The three values cover the three cases for the chooser's start folder: a path with a folder,
    // no value, and a bare file name.
    storeSkins(rig, "/old/explorer.bmp", "", "player.bmp");
    {
        CSkinDlg dialog(rig.frame().profile(), rig.frame().seams().chooseBitmapFile);
        EXPECT_EQ(dialog.explorerPath()->text(), QStringLiteral("/old/explorer.bmp"));
        // The rig answers the file chooser with this value; an empty one counts as leaving the
        // chooser without a choice.
        rig.nextChosenBitmap = QStringLiteral("/pictures/new list.bmp");
        dialog.searchButton(1)->click();
        EXPECT_EQ(dialog.fileListPath()->text(), QStringLiteral("/pictures/new list.bmp"));
        // Opened where the stored values say: the explorer's folder; the root for a list
        // value without a folder or with none at all. Left without a choice: the labels stay.
        rig.nextChosenBitmap.clear();
        dialog.searchButton(0)->click();
        dialog.searchButton(2)->click();
        // The folders are listed in click order, button 1, then 0, then 2, and not in the order of
        // the labels.
        EXPECT_EQ(rig.bitmapChooserFolders, (std::vector<QString>{"/", "/old/", "/"}));
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    }
    Profile& profile = rig.frame().profile();
    EXPECT_EQ(profile.GetProfileString("SKIN", "FILELIST"), QStringLiteral("/pictures/new list.bmp"));
    EXPECT_EQ(profile.GetProfileString("SKIN", "EXPLORER"), QStringLiteral("/old/explorer.bmp"));

    CSkinDlg dialog(profile, rig.frame().seams().chooseBitmapFile);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);  // as "Default": empties, stays open
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.explorerPath()->text().isEmpty());
    EXPECT_TRUE(dialog.playerPath()->text().isEmpty());
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);  // closes, stores nothing
    EXPECT_FALSE(dialog.isVisible());
    // The label was emptied above but the stored name is still there: emptied labels reach the
    // profile only through Save.
    EXPECT_EQ(profile.GetProfileString("SKIN", "PLAYER"), QStringLiteral("player.bmp"));

    CSkinDlg emptied(profile, rig.frame().seams().chooseBitmapFile);
    QTest::mouseClick(emptied.defaultButton(), Qt::LeftButton);
    QTest::mouseClick(emptied.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(profile.GetProfileString("SKIN", "EXPLORER").isEmpty());
    EXPECT_TRUE(profile.GetProfileString("SKIN", "PLAYER").isEmpty());
}

TEST(SetupEnvironment, SaveStoresAtMost259CharactersOfEachPath) {
    WindowRig rig;
    const QString longPath = "/pictures/" + QString(300, QLatin1Char('p')) + ".bmp";
    // A character outside the first plane that the cap would cut in half is left out whole.
    const QString split = "/" + QString(257, QLatin1Char('q')) + QString::fromUtf8("\xF0\x9F\x8E\xB5") + ".bmp";
    storeSkins(rig, longPath, split, "/short.bmp");
    {
        CSkinDlg dialog(rig.frame().profile(), rig.frame().seams().chooseBitmapFile);
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    }
    Profile& profile = rig.frame().profile();
    EXPECT_EQ(profile.GetProfileString("SKIN", "EXPLORER"), longPath.left(259));
    EXPECT_EQ(profile.GetProfileString("SKIN", "FILELIST"), split.left(258));
    EXPECT_EQ(profile.GetProfileString("SKIN", "PLAYER"), QStringLiteral("/short.bmp"));
}

TEST(SetupEnvironment, TheInitialFolderRules) {
    // A returned folder keeps its trailing slash. Without a folder in the stored value, group 0
    // gives an empty text and group 1 gives the root. A file directly in the root, such as
    // "/a.bmp", gives an empty text for both groups tried with it, 0 and 2.
    struct Case {
        int group;
        const char* stored;
        const char* folder;
    } cases[] = {
        {0, "", ""},  {0, "name.bmp", ""},  {0, "/pictures/a.bmp", "/pictures/"}, {0, "/a.bmp", ""},
        {1, "", "/"}, {1, "name.bmp", "/"}, {1, "/pictures/a.bmp", "/pictures/"}, {2, "/a.bmp", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSkinDlg::initialFolder(c.group, QString::fromUtf8(c.stored)), QString::fromUtf8(c.folder))
            << c.group << " " << c.stored;
}

TEST(Skins, TheViewsTakeUsablePicturesAtTheNextStartAndFallBackOtherwise) {
    testsupport::TempDir pictures;
    const std::string good = pictures.file("good.bmp");
    writeTilePicture(good);
    const std::string readOnly = pictures.file("readonly.bmp");
    writeTilePicture(readOnly);
    ::chmod(readOnly.c_str(), 0444);
    const std::string fifo = pictures.file("fifo.bmp");
    ::mkfifo(fifo.c_str(), 0600);
    const std::string empty = pictures.file("empty.bmp");
    testsupport::writeFileText(empty, "");
    const std::string text = pictures.file("notes.bmp");
    testsupport::writeFileText(text, "these are notes, not a picture\n");
    const std::string huge = pictures.file("huge.bmp");
    QImage(skins::MaxPictureSide + 1, 2, QImage::Format_Mono).save(QString::fromStdString(huge), "BMP");

    // A file that cannot be opened for writing gives the built-in default; one that opens
    // but is no picture the views can use gives no background at all.
    enum class Background { Picture, Default, None };
    struct Case {
        const char* what;
        std::string path;
        Background background;
    } cases[] = {
        {"a picture", good, Background::Picture},
        {"a missing file", pictures.file("gone.bmp"), Background::Default},
        {"a read-only file", readOnly, Background::Default},
        {"a FIFO", fifo, Background::Default},
        {"a 0-byte file", empty, Background::None},
        {"a text file", text, Background::None},
        {"a picture too large", huge, Background::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRig rig;
        const QString path = QString::fromStdString(c.path);
        storeSkins(rig, path, path, path);
        rig.restart({});
        CMainFrame& frame = rig.frame();
        for (CListCtrlImg* list : {frame.pcList()->list(), frame.mp3List()->list()}) {
            EXPECT_EQ(list->hasBackground(), c.background != Background::None);
            if (c.background != Background::None) {
                EXPECT_EQ(list->tileSize(), c.background == Background::Picture ? QSize(Tile, Tile) : QSize(48, 48));
            }
        }
        EXPECT_EQ(frame.pcTree()->tree()->hasBackground(), c.background != Background::None);
    }
}

TEST(Skins, TheTilesMoveWithTheRowsAndAHighlightedRowStartsAtItsLabel) {
    testsupport::TempDir pictures;
    writeTilePicture(pictures.file("tile.bmp"));
    WindowRig rig;
    const QString tile = QString::fromStdString(pictures.file("tile.bmp"));
    storeSkins(rig, tile, tile, tile);
    // Enough rows to overflow the list, so that the scroll bar can move. Starting at 100 gives all
    // names the same length, file100 to file159.
    for (int i = 0; i < 60; ++i)
        rig.writePcFile("Many/file" + std::to_string(100 + i) + ".mp3", "x");
    rig.restart({});
    showPcFolder(rig, QStringLiteral("Many"));
    CListCtrlImg* list = pcList(rig);
    // A highlighted row would cover the tiles at the point that is probed.
    list->clearSelection();
    settle();

    // A point right of the texts, in the empty part of a row.
    const QPoint probe(list->viewport()->width() - 5, 3 * list->visualItemRect(list->topLevelItem(0)).height() + 2);
    QImage before = list->viewport()->grab().toImage();
    EXPECT_EQ(before.pixelColor(probe), tileColourAt(probe - list->tileOrigin()));
    list->verticalScrollBar()->setValue(5);
    settle();
    const QImage after = list->viewport()->grab().toImage();
    // Proves that the origin moved with the scrolling. If it stayed at 0, the colour check after
    // it would also pass for a background that stands still.
    EXPECT_NE(list->tileOrigin().y(), 0);
    EXPECT_EQ(after.pixelColor(probe), tileColourAt(probe - list->tileOrigin()));

    // Selected: the highlight from the label's left edge to the right edge.
    list->topLevelItem(6)->setSelected(true);
    settle();
    const QRect row = list->visualItemRect(list->topLevelItem(6));
    const QImage selected = list->viewport()->grab().toImage();
    const QColor highlight = list->palette().color(QPalette::Highlight);
    // One pixel inside the label's left edge here and one inside the viewport's right edge below,
    // so the highlight has to reach both ends of the row.
    EXPECT_EQ(selected.pixelColor(row.left() + 1, row.center().y() - 3), highlight);
    EXPECT_EQ(selected.pixelColor(list->viewport()->width() - 2, row.center().y() - 3), highlight);
}

TEST(Skins, ATreeWithoutAPictureLooksPlain) {
    CTreeCtrlImg tree;
    tree.resize(200, 150);
    // The tree takes ownership of the item and deletes it.
    tree.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("/")}));
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    EXPECT_FALSE(tree.SetBkImage(QStringLiteral("/nonexistent.bmp")));
    settle();
    const QImage image = tree.viewport()->grab().toImage();
    // The bottom right corner lies away from the single row at the top, so the pixel shows bare
    // background, which must be the palette's base colour.
    EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 3), tree.palette().color(QPalette::Base));
}

TEST(Skins, EveryPixelOfAnEmptyListShowsItsTileFromTopToBottom) {
    // Taller than the bands the background is filled in, and a tile that shows a seam.
    testsupport::TempDir pictures;
    writeTilePicture(pictures.file("tile.bmp"));
    CListCtrlImg list;
    list.setHeaderLabels({QStringLiteral("Name")});
    list.resize(230, 400);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_TRUE(list.SetBkImage(QString::fromStdString(pictures.file("tile.bmp"))));
    settle();
    const QImage image = list.viewport()->grab().toImage();
    // The header takes part of the 400 pixels, so this makes sure that enough height is left for
    // the check to mean something.
    ASSERT_GT(image.height(), 300);
    // Mismatches are counted and reported once; a check per pixel could print tens of thousands of
    // failures.
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            wrong += image.pixelColor(x, y) != tileColourAt(QPoint(x, y) - list.tileOrigin());
    EXPECT_EQ(wrong, 0);
}
