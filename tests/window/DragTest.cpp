// SPDX-License-Identifier: GPL-3.0-or-later
// Row drags between the two file lists, made of the events a user's mouse makes (press,
// moves, release, sent to the window so that the mouse grab is respected): PC rows dropped
// on the player list download; player rows dropped on the PC list upload into the folder
// the PC list shows; a drop anywhere else starts nothing; a running command or a playing
// preview refuses the drag.

#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "shell/CWorkProcess.h"
#include "skins/CListCtrlImg.h"
#include "support/FatImageTools.h"
#include "support/FileBytes.h"
#include "support/Patterned.h"
#include "transfers/TransferTexts.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"
#include "views/RowDrag.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace windowtest;
using testsupport::fsckFindings;
using testsupport::mcopyOut;
using testsupport::patterned;

namespace {

// A point of `widget` in the coordinates of the window that holds it.
QPoint inWindow(CMainFrame& frame, QWidget* widget, QPoint local) { return widget->mapTo(&frame, local); }

// The point is in viewport coordinates, so callers map it through the list's viewport before
// sending events there. The row has to exist: Qt's topLevelItem gives null for a number out of
// range, such as the -1 of a failed lookup.
QPoint rowCentre(CListCtrlImg* list, int row) { return list->visualItemRect(list->topLevelItem(row)).center(); }

// Press on `row` of `from`, move a little, move over `to` and release there.
void dragRows(CMainFrame& frame, CListCtrlImg* from, int row, QWidget* to, QPoint toLocal) {
    QWindow* window = frame.windowHandle();
    const QPoint start = inWindow(frame, from->viewport(), rowCentre(from, row));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // 12 pixels right and 12 down make a Manhattan distance of 24, past Qt's default drag distance
    // of 10, so this counts as a drag and not as a shaky click.
    QTest::mouseMove(window, start + QPoint(12, 12));
    QTest::mouseMove(window, start + QPoint(30, 30));
    const QPoint drop = inWindow(frame, to, toLocal);
    QTest::mouseMove(window, drop);
    QTest::mouseRelease(window, Qt::LeftButton, {}, drop);
    // Callers check boxes, rows and the drag state as soon as this returns, so the work the
    // release set going has to finish here.
    settle();
}

// The PC list showing a folder "music" that holds a.mp3, with that row selected.
CListCtrlImg* showOneSelectedSong(WindowRig& rig) {
    rig.writePcFile("music/a.mp3", patterned(5000, 4));
    // Loaded after the file is written, so that the listing finds it; as the folder's only entry
    // it is row 0.
    rig.frame().pcList()->LoadFolder(QString::fromStdString(rig.pcPath("music/")));
    CListCtrlImg* list = rig.frame().pcList()->list();
    list->selectRows({0});
    return list;
}

// Gives the first row whose column 0 equals `name` exactly, case included, or -1. Tests use the -1
// as a check for a missing file, but the number may go on to selectRows or rowCentre only when the
// file is listed.
int pcRowOf(CMainFrame& frame, const QString& name) {
    CListCtrlImg* list = frame.pcList()->list();
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 0) == name)
            return row;
    return -1;
}

// The player list's counterpart of pcRowOf, also -1 when nothing matches. Look rows up again after
// each transfer, because a refilled list may number them differently.
int playerRowOf(CMainFrame& frame, const std::string& name) {
    for (int row = 0; row < frame.playerRowCount(); ++row)
        if (frame.playerRowText(row, 0) == name)
            return row;
    return -1;
}

}  // namespace

// Sends two files to the player and back, so a byte lost either way shows at the end. The sizes do
// not fill whole 512-byte sectors: 40000 is 78 sectors and 64 bytes, 70001 is 136 sectors and 369
// bytes. third.mp3 is never selected and must stay behind.
TEST(Drags, PcRowsDroppedOnThePlayerListDownloadAndDraggedBackUploadByteForByte) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    const std::string first = patterned(40000, 1), second = patterned(70001, 2);
    rig.writePcFile("music/first.mp3", first);
    rig.writePcFile("music/second.mp3", second);
    rig.writePcFile("music/third.mp3", patterned(100, 3));
    frame.pcList()->LoadFolder(QString::fromStdString(rig.pcPath("music/")));
    CListCtrlImg* pcList = frame.pcList()->list();
    pcList->selectRows({pcRowOf(frame, "first.mp3"), pcRowOf(frame, "second.mp3")});

    CListCtrlImg* playerList = frame.mp3List()->list();
    // The press lands on second.mp3, one of the two selected rows, and must not reduce the
    // selection to that row: both files are expected on the player.
    dragRows(frame, pcList, pcRowOf(frame, "second.mp3"), playerList->viewport(),
             playerList->viewport()->rect().center());

    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{"Download completed"});
    EXPECT_EQ(playerRows(frame), (std::vector<std::string>{"first.mp3", "second.mp3"}));
    EXPECT_FALSE(frame.pcRowDrag()->dragging());
    EXPECT_EQ(frame.hub().usbcomm, 0);
    EXPECT_TRUE(frame.pollTimerActive());

    // Back into another folder: the one the PC list shows.
    rig.writePcFile("back/keep.txt", "x");
    frame.pcList()->f_allfile = 1;
    frame.pcList()->LoadFolder(QString::fromStdString(rig.pcPath("back/")));
    playerList->selectRows({playerRowOf(frame, "first.mp3"), playerRowOf(frame, "second.mp3")});
    dragRows(frame, playerList, playerRowOf(frame, "first.mp3"), pcList->viewport(),
             pcList->viewport()->rect().center());

    // The download's box is still first in the list, so only the last one belongs to the upload.
    EXPECT_EQ(rig.boxTexts().back(), "Upload completed");
    // Compared with the strings in memory, not with the files under music/, so the check does not
    // depend on what the first transfer read.
    EXPECT_EQ(testsupport::readFileText(rig.pcPath("back/first.mp3")), first);
    EXPECT_EQ(testsupport::readFileText(rig.pcPath("back/second.mp3")), second);
    EXPECT_NE(pcRowOf(frame, "second.mp3"), -1);  // the PC list was refilled
    EXPECT_EQ(fsckFindings(rig.image(playersim::Memory::Internal)), std::vector<std::string>{});
    EXPECT_FALSE(frame.playerRowDrag()->dragging());
}

TEST(Drags, ADropAnywhereElseStartsNothing) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    CListCtrlImg* pcList = showOneSelectedSong(rig);
    // Cleared so that the check for "write" below sees only what the drags cause, not what the
    // player logged while the window started.
    rig.player().clearLog();
    const struct {
        const char* where;
        QWidget* target;
    } places[] = {{"the memory view", frame.mp3Tree()},
                  {"the PC list itself", pcList->viewport()},
                  {"the player list's header", frame.mp3List()->list()->header()}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        dragRows(frame, pcList, 0, place.target, QPoint(5, 5));
        // Boxes and log are not cleared between places, so something started by one drop also
        // fails the rounds after it; the trace of the first failure names the place.
        EXPECT_TRUE(rig.boxes.empty());
        EXPECT_FALSE(rig.player().logContains("write"));
        EXPECT_FALSE(frame.pcRowDrag()->dragging());
        EXPECT_TRUE(frame.playerRowCount() == 0);
    }
}

// Sends the mouse events itself instead of calling dragRows, because the cursor and the picture
// have to be read between two moves, while the button is still down.
TEST(Drags, TheCursorShowsWhereTheRowsMayGoAndThePictureFollows) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    CListCtrlImg* pcList = showOneSelectedSong(rig);
    QWindow* window = frame.windowHandle();
    const QPoint start = inWindow(frame, pcList->viewport(), rowCentre(pcList, 0));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(20, 20));
    ASSERT_TRUE(frame.pcRowDrag()->dragging());
    ASSERT_TRUE(frame.pcRowDrag()->pictureWindow());
    EXPECT_FALSE(frame.pcRowDrag()->pictureWindow()->pixmap().isNull());

    QTest::mouseMove(window, inWindow(frame, frame.mp3Tree(), QPoint(10, 10)));
    // The cursor is read from the PC list view, where the drag began, although the pointer is now
    // over another widget.
    EXPECT_EQ(frame.pcList()->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseMove(window, inWindow(frame, frame.mp3List()->list()->viewport(), QPoint(10, 10)));
    EXPECT_EQ(frame.pcList()->cursor().shape(), Qt::ArrowCursor);
    const QPoint follows = frame.pcRowDrag()->pictureWindow()->pos();
    QTest::mouseMove(window, inWindow(frame, frame.mp3List()->list()->viewport(), QPoint(40, 30)));
    // The pointer went from (10, 10) to (40, 30) in the same viewport, so the picture must have
    // moved by (30, 20), whatever its own offset from the pointer.
    EXPECT_EQ(frame.pcRowDrag()->pictureWindow()->pos() - follows, QPoint(30, 20));
    // Released over the memory view, which takes no rows, so the test ends without a transfer.
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(frame, frame.mp3Tree(), QPoint(10, 10)));
    EXPECT_FALSE(frame.pcRowDrag()->dragging());
}

// The two refusals differ: a playing preview shows a warning box, a running command refuses
// without one.
TEST(Drags, APlayingPreviewOrARunningCommandRefusesTheDrag) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    CListCtrlImg* pcList = showOneSelectedSong(rig);
    CListCtrlImg* playerList = frame.mp3List()->list();

    frame.pcList()->m_playing = 1;
    dragRows(frame, pcList, 0, playerList->viewport(), QPoint(10, 10));
    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{"Now playing status so do stop the play status then Continue"});
    EXPECT_EQ(rig.boxes[0].icon, playerfiles::MessageIcon::Warning);
    EXPECT_EQ(rig.boxes[0].caption, frame.hub().texts.AppTitle);
    EXPECT_EQ(frame.playerRowCount(), 0);
    // Reset so that the next refusal can come only from usbcomm.
    frame.pcList()->m_playing = 0;

    frame.hub().usbcomm = 1;  // a command runs
    dragRows(frame, pcList, 0, playerList->viewport(), QPoint(10, 10));
    EXPECT_FALSE(frame.pcRowDrag()->dragging());
    // Still the one box from the preview's refusal.
    EXPECT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(frame.playerRowCount(), 0);
    // No real command ran that would reset this, so the test does it before the window closes.
    frame.hub().usbcomm = 0;
}

TEST(Drags, CancelDuringTheSecondFileKeepsTheFirst) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    const std::string first = patterned(40000, 5);
    rig.writePcFile("music/a.mp3", first);
    // Ten times the size of a.mp3, so much of it is still to be sent when the count reaches the
    // second file.
    rig.writePcFile("music/b.mp3", patterned(400000, 6));
    frame.pcList()->LoadFolder(QString::fromStdString(rig.pcPath("music/")));
    CListCtrlImg* pcList = frame.pcList()->list();
    pcList->selectRows({0, 1});
    // Press Cancel once the progress dialog counts the second file.
    CancelAtSecondFile cancel(frame);
    dragRows(frame, pcList, 0, frame.mp3List()->list()->viewport(), QPoint(10, 10));

    EXPECT_TRUE(cancel.pressed());
    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{"Canceled!"});
    EXPECT_EQ(playerRows(frame), std::vector<std::string>{"a.mp3"});
    // Read from the player's image itself, since the row above proves only that the name is
    // listed, not that the bytes arrived.
    EXPECT_EQ(mcopyOut(rig.image(playersim::Memory::Internal), "a.mp3"),
              std::vector<std::uint8_t>(first.begin(), first.end()));
    EXPECT_FALSE(frame.progressDialog());
    EXPECT_EQ(frame.hub().CancelCheck, 0);
}

// A data reply of the player that comes short fails the file and says which one: nothing
// with zeros in place of the missing bytes reaches the PC folder.
TEST(Drags, AnUploadWhoseDataCameShortFailsNamingTheFileAndWritesNothing) {
    RigOptions options;
    options.playerFiles = {{"big.mp3", patterned(200000, 7)}};
    WindowRig rig(options);
    CMainFrame& frame = rig.frame();
    rig.writePcFile("back/keep.txt", "x");
    frame.pcList()->f_allfile = 1;
    frame.pcList()->LoadFolder(QString::fromStdString(rig.pcPath("back/")));
    // Set just before the drag, after the window has started and the folder is loaded, so that the
    // short reply falls to the upload.
    rig.player().corruptNextReply({playersim::CorruptionKind::ShortData, 2048});
    CListCtrlImg* playerList = frame.mp3List()->list();
    playerList->selectRows({playerRowOf(frame, "big.mp3")});
    dragRows(frame, playerList, playerRowOf(frame, "big.mp3"), frame.pcList()->list()->viewport(),
             frame.pcList()->list()->viewport()->rect().center());

    // Stops the test here if no box came, because back() on an empty list is undefined.
    ASSERT_FALSE(rig.boxes.empty());
    EXPECT_EQ(rig.boxes.back().text, transfers::playerReplyFailText("big.mp3", 1033));
    EXPECT_EQ(rig.boxes.back().icon, playerfiles::MessageIcon::Error);
    // A default-constructed directory_iterator is the end, so the distance is the number of
    // entries; a partly written big.mp3 would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.pcPath("back/")), {}), 1)
        << "only keep.txt: no file and no temporary file";
}
