// SPDX-License-Identifier: GPL-3.0-or-later
// Player rows dragged out of the window to the desktop's file manager: past the window's
// edge the row drag hands over to the desktop's drag; when the drop asks for the files they
// are uploaded into a staging folder through the UpLoad command, byte for byte, and the
// staging folder goes once the file manager has moved them away (or at the next drag, the
// window's end or the next start). The desktop's side of the drag itself is tested with a
// real file manager under Xvfb (tests/desktop/file_manager_drag_test.sh).

#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "desktop/LazyUriMimeData.h"
#include "desktop/StagingFolders.h"
#include "shell/CWorkProcess.h"
#include "shell/FrameStatusBar.h"
#include "skins/CListCtrlImg.h"
#include "support/FatImageTools.h"
#include "support/FileBytes.h"
#include "support/Patterned.h"
#include "views/CMp3ListView.h"
#include "views/RowDrag.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QLabel>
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

int playerRowOf(CMainFrame& frame, const std::string& name) {
    for (int row = 0; row < frame.playerRowCount(); ++row)
        if (frame.playerRowText(row, 0) == name)
            return row;
    return -1;
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder))
        return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// What the status bar says: a drag-out's outcome is said there, not in a box.
QString note(WindowRig& rig) { return rig.frame().statusBarPanes()->currentMessage(); }

// Waits for the status bar to say `words`.
bool noted(WindowRig& rig, const QString& words) {
    return QTest::qWaitFor([&] { return note(rig) == words; }, 5000);
}

// What a file manager does with a drop: asks for the files, then moves or copies them into
// its folder.
std::vector<std::string> takeLikeAFileManager(QMimeData& data, const std::string& folder, Qt::DropAction action) {
    std::vector<std::string> taken;
    for (const QUrl& url : data.urls()) {
        const QString from = url.toLocalFile();
        const QString to = QString::fromStdString(folder) + '/' + QFileInfo(from).fileName();
        const bool done = action == Qt::MoveAction ? QFile::rename(from, to) : QFile::copy(from, to);
        if (done)
            taken.push_back(QFileInfo(from).fileName().toStdString());
    }
    return taken;
}

struct DragOutRig {
    std::string first = patterned(60000, 1);
    std::string second = patterned(130001, 2);
    WindowRig rig{RigOptions{.playerFiles = {{"first.mp3", first}, {"second.mp3", second}, {"other.mp3", "o"}}}};
    testsupport::TempDir desktopFolder;

    void selectFirstAndSecond() {
        rig.frame().mp3List()->list()->selectRows(
            {playerRowOf(rig.frame(), "first.mp3"), playerRowOf(rig.frame(), "second.mp3")});
    }
    LazyUriMimeData dragData() {
        return LazyUriMimeData([this] { return rig.frame().stageSelectedPlayerFiles(); });
    }
};

}  // namespace

TEST(DesktopDragOut, TheDroppedRowsAreUploadedIntoStagingByteForByteAndAMoveLeavesNothingStaged) {
    DragOutRig r;
    r.selectFirstAndSecond();
    LazyUriMimeData data = r.dragData();
    ASSERT_TRUE(data.hasUrls()) << "offered before any file is made";
    EXPECT_FALSE(data.provided());
    EXPECT_TRUE(entriesOf(r.rig.stagingRoot()).empty());

    const auto taken = takeLikeAFileManager(data, r.desktopFolder.path(), Qt::MoveAction);
    EXPECT_EQ(taken, (std::vector<std::string>{"first.mp3", "second.mp3"}));
    // Said in the status bar once the file manager has moved the files; no box.
    EXPECT_TRUE(noted(r.rig, "Upload completed")) << note(r.rig).toStdString();
    EXPECT_TRUE(r.rig.boxes.empty());
    EXPECT_EQ(testsupport::readFileText(r.desktopFolder.file("first.mp3")), r.first);
    EXPECT_EQ(testsupport::readFileText(r.desktopFolder.file("second.mp3")), r.second);
    // The player keeps its files, unchanged, and its image stays sound.
    const std::string image = r.rig.image(playersim::Memory::Internal);
    EXPECT_EQ(mcopyOut(image, "first.mp3"), bytesOf(r.first));
    EXPECT_EQ(mcopyOut(image, "second.mp3"), bytesOf(r.second));
    EXPECT_EQ(fsckFindings(image), std::vector<std::string>{});
    EXPECT_EQ(r.rig.frame().hub().usbcomm, 0);
    EXPECT_TRUE(r.rig.frame().commandEnabled(BarCommand::UpLoad));

    // The moves emptied the staging folder: it goes.
    for (int i = 0; i < 50 && !entriesOf(r.rig.stagingRoot()).empty(); ++i)
        QTest::qWait(20);
    EXPECT_EQ(entriesOf(r.rig.stagingRoot()), std::vector<std::string>{});

    // A second request of the same drop gets the same files and uploads nothing again.
    EXPECT_EQ(data.urls().size(), 2);
    EXPECT_TRUE(r.rig.boxes.empty());
}

TEST(DesktopDragOut, ACopiedDropStaysStagedUntilTheNextDragOrTheNextStart) {
    DragOutRig r;
    r.selectFirstAndSecond();
    LazyUriMimeData data = r.dragData();
    ASSERT_EQ(takeLikeAFileManager(data, r.desktopFolder.path(), Qt::CopyAction).size(), 2U);
    EXPECT_EQ(entriesOf(r.rig.stagingRoot()).size(), 3U) << "the staging folder and its two files";
    // The copies read through: taken.
    EXPECT_TRUE(noted(r.rig, "Upload completed")) << note(r.rig).toStdString();

    // The next drag past the window's edge clears what earlier drags staged.
    CMainFrame& frame = r.rig.frame();
    CListCtrlImg* list = frame.mp3List()->list();
    QWindow* window = frame.windowHandle();
    const QPoint start = list->viewport()->mapTo(&frame, list->visualItemRect(list->topLevelItem(0)).center());
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(12, 12));
    ASSERT_TRUE(frame.playerRowDrag()->dragging());
    QTest::mouseMove(window, QPoint(frame.width() + 40, start.y()));
    // The window's own drag is over (the desktop's took it); nothing was uploaded for it.
    EXPECT_FALSE(frame.playerRowDrag()->dragging());
    EXPECT_EQ(frame.playerRowDrag()->pictureWindow(), nullptr);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(frame.width() + 40, start.y()));
    settle();
    EXPECT_EQ(entriesOf(r.rig.stagingRoot()), std::vector<std::string>{});
    EXPECT_TRUE(r.rig.boxes.empty());

    // What a killed program staged goes at the next start.
    std::filesystem::create_directories(r.rig.stagingRoot() + "/drag-killed");
    testsupport::writeFileText(r.rig.stagingRoot() + "/drag-killed/first.mp3", r.first);
    r.rig.restart({});
    EXPECT_EQ(entriesOf(r.rig.stagingRoot()), std::vector<std::string>{});
}

TEST(DesktopDragOut, ACancelledUploadOffersOnlyTheWholeFiles) {
    DragOutRig r;
    r.selectFirstAndSecond();
    CMainFrame& frame = r.rig.frame();
    CancelAtSecondFile cancel(frame);
    LazyUriMimeData data = r.dragData();
    const auto taken = takeLikeAFileManager(data, r.desktopFolder.path(), Qt::MoveAction);
    settle();

    EXPECT_TRUE(cancel.pressed());
    EXPECT_TRUE(noted(r.rig, "Canceled!")) << note(r.rig).toStdString();
    EXPECT_TRUE(r.rig.boxes.empty());
    EXPECT_EQ(taken, std::vector<std::string>{"first.mp3"});
    EXPECT_EQ(testsupport::readFileText(r.desktopFolder.file("first.mp3")), r.first);
    EXPECT_EQ(frame.hub().usbcomm, 0);
}

TEST(DesktopDragOut, NothingIsStagedWhileUpLoadIsOffOrNoRowIsSelected) {
    DragOutRig r;
    LazyUriMimeData unselected = r.dragData();
    EXPECT_TRUE(unselected.urls().isEmpty());

    r.selectFirstAndSecond();
    r.rig.frame().setCommandEnabled(BarCommand::UpLoad, false);
    LazyUriMimeData off = r.dragData();
    EXPECT_TRUE(off.urls().isEmpty());
    EXPECT_TRUE(r.rig.boxes.empty());
    EXPECT_EQ(entriesOf(r.rig.stagingRoot()), std::vector<std::string>{});
}

// A link planted among the staging folders leads nowhere the window removes anything: at
// the start, at the drops' staging and at the close, the folder it points at keeps its files.
TEST(DesktopDragOut, ALinkInTheStagingFolderLeavesWhatItLeadsToWhole) {
    DragOutRig r;
    testsupport::TempDir music;
    testsupport::writeFileText(music.file("mine.mp3"), "mine");
    std::filesystem::create_directories(music.file("Album"));
    testsupport::writeFileText(music.file("Album/track.mp3"), "track");
    std::filesystem::create_directory_symlink(music.path(), r.rig.stagingRoot() + "/drag-linked");
    r.rig.restart({});

    r.selectFirstAndSecond();
    LazyUriMimeData first = r.dragData();
    EXPECT_EQ(takeLikeAFileManager(first, r.desktopFolder.path(), Qt::CopyAction).size(), 2U);
    settle();
    r.selectFirstAndSecond();
    LazyUriMimeData second = r.dragData();
    EXPECT_EQ(second.urls().size(), 2);
    r.rig.restart({});

    EXPECT_EQ(testsupport::readFileText(music.file("mine.mp3")), "mine");
    EXPECT_EQ(testsupport::readFileText(music.file("Album/track.mp3")), "track");
    EXPECT_TRUE(std::filesystem::is_symlink(r.rig.stagingRoot() + "/drag-linked"));
}

namespace {

// The player's first row dragged past the window's edge: the desktop's drag takes over.
void dragFirstRowOut(CMainFrame& frame) {
    CListCtrlImg* list = frame.mp3List()->list();
    QWindow* window = frame.windowHandle();
    const QPoint start = list->viewport()->mapTo(&frame, list->visualItemRect(list->topLevelItem(0)).center());
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(12, 12));
    QTest::mouseMove(window, QPoint(frame.width() + 40, start.y()));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(frame.width() + 40, start.y()));
}

// What the file manager's side saw while the drag ran.
struct FileManagerSide {
    std::size_t boxesWhileDragging = 0;
    bool progressWindowShown = false;
    std::vector<std::string> taken;
};

}  // namespace

// Nothing takes the focus while the file manager settles the drop (it may show a menu of
// its own): no progress window, no box; the boxes come once the desktop's drag is over.
TEST(DesktopDragOut, NothingTakesTheFocusUntilTheDesktopsDragIsOver) {
    testsupport::TempDir desk;
    FileManagerSide side;
    WindowRig* rigPointer = nullptr;
    WindowRig rig({.playerFiles = {{"first.mp3", patterned(60000, 1)}, {"second.mp3", patterned(130001, 2)}},
                   .desktopDrag = [&](QDrag& drag) {
                       QTimer watcher;
                       QObject::connect(&watcher, &QTimer::timeout, [&] {
                           if (rigPointer && rigPointer->frame().progressDialog() &&
                               rigPointer->frame().progressDialog()->isVisible())
                               side.progressWindowShown = true;
                       });
                       watcher.start(0);
                       side.taken = takeLikeAFileManager(*drag.mimeData(), desk.path(), Qt::MoveAction);
                       settle();
                       side.boxesWhileDragging = rigPointer->boxes.size();
                       return Qt::MoveAction;
                   }});
    rigPointer = &rig;
    rig.frame().mp3List()->list()->selectRows({0, 1});

    dragFirstRowOut(rig.frame());

    EXPECT_EQ(side.taken, (std::vector<std::string>{"first.mp3", "second.mp3"}));
    EXPECT_EQ(side.boxesWhileDragging, 0U);
    EXPECT_FALSE(side.progressWindowShown);
    EXPECT_TRUE(noted(rig, "Upload completed")) << note(rig).toStdString();
    EXPECT_TRUE(rig.boxes.empty());
    EXPECT_EQ(testsupport::readFileText(desk.file("second.mp3")), patterned(130001, 2));
}

// The file manager asked for the files and then took none: refused at the drop, or never
// read nor moved (its menu cancelled after the drag ended, as on Wayland). The window does
// not say the upload is done; it says where the copies are left.
TEST(DesktopDragOut, FilesAskedForAndNotTakenAreSaidToBeLeftWithWhere) {
    for (const Qt::DropAction reported : {Qt::IgnoreAction, Qt::CopyAction}) {
        SCOPED_TRACE(reported == Qt::IgnoreAction ? "refused at the drop" : "accepted, never read");
        WindowRig rig({.playerFiles = {{"first.mp3", patterned(60000, 1)}},
                       .desktopDrag =
                           [reported](QDrag& drag) {
                               static_cast<void>(drag.mimeData()->urls());
                               return reported;
                           },
                       .dragOutTakeWaitMs = 300});
        rig.frame().mp3List()->list()->selectRows({0});

        dragFirstRowOut(rig.frame());

        const std::vector<std::string> staged = entriesOf(rig.stagingRoot());
        ASSERT_EQ(staged.size(), 2U) << "the staging folder and its file";
        const std::string folder = rig.stagingRoot() + "/" + staged[0] + "/";
        EXPECT_TRUE(noted(rig, QString::fromStdString("The file manager did not take the dragged files: they are "
                                                      "left in " +
                                                      folder + " until the next drag.")))
            << note(rig).toStdString();
        EXPECT_TRUE(rig.boxes.empty());
        EXPECT_EQ(testsupport::readFileText(folder + "first.mp3"), patterned(60000, 1));
    }
}
