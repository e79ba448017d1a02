// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped from the desktop's file manager onto the player list download through the
// DownLoad command: files of any folder, the files directly inside a dropped folder, each
// refusal named; nothing while DownLoad is off; what is not a regular file named and left
// out; names that are not UTF-8 taken as their bytes.

#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "desktop/LazyUriMimeData.h"
#include "skins/CListCtrlImg.h"
#include "support/FatImageTools.h"
#include "support/Patterned.h"
#include "views/CMp3ListView.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace windowtest;

namespace {

// Drags `paths` over the player list and drops them; whether the list took them.
bool dropOnPlayerList(CMainFrame& frame, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls(urls);
    QWidget* viewport = frame.mp3List()->list()->viewport();
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(DesktopDrop, FilesAndAFolderFromAnywhereDownloadAndEachRefusalIsNamed) {
    WindowRig rig({.playerFiles = {{"there.mp3", std::string(1500, 't')}}});
    rig.writePcFile("Away/one.mp3", std::string(2000, '1'));
    rig.writePcFile("Other/two.mp3", std::string());  // empty: refused
    rig.writePcFile("Album/a.mp3", std::string(3000, 'a'));
    rig.writePcFile("Album/there.mp3", std::string(1500, 't'));      // on the player: refused
    rig.writePcFile("Album/Inner/deep.mp3", std::string(100, 'd'));  // not directly inside: not sent
    rig.boxes.clear();

    ASSERT_TRUE(
        dropOnPlayerList(rig.frame(), {rig.pcPath("Away/one.mp3"), rig.pcPath("Other/two.mp3"), rig.pcPath("Album")}));

    EXPECT_EQ(sorted(playerRows(rig.frame())), (std::vector<std::string>{"a.mp3", "one.mp3", "there.mp3"}));
    std::vector<std::string> details;
    for (const ShownBox& box : rig.boxes)
        if (!box.detail.empty())
            details.push_back(box.detail);
    EXPECT_NE(std::find(details.begin(), details.end(), "two.mp3: is empty (0 bytes)"), details.end());
    EXPECT_NE(std::find(details.begin(), details.end(), "there.mp3: exists on the player"), details.end());
}

TEST(DesktopDrop, NothingIsTakenWhileDownLoadIsOff) {
    WindowRig rig;
    rig.writePcFile("Away/one.mp3", std::string(2000, '1'));
    rig.frame().setCommandEnabled(BarCommand::DownLoad, false);
    EXPECT_FALSE(dropOnPlayerList(rig.frame(), {rig.pcPath("Away/one.mp3")}));
    EXPECT_TRUE(playerRows(rig.frame()).empty());
}

namespace {

// Drop data that counts how often its file addresses are asked for.
class CountedUrls : public QMimeData {
public:
    mutable int requests = 0;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == QStringLiteral("text/uri-list"))
            ++requests;
        return QMimeData::retrieveData(mimeType, type);
    }
};

// Enter, three moves and the drop over the player list; whether the drop was taken.
bool dragOverAndDrop(CMainFrame& frame, QMimeData& data) {
    QWidget* viewport = frame.mp3List()->list()->viewport();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    for (int y = 21; y <= 23; ++y) {
        QDragMoveEvent move(QPoint(20, y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    QDropEvent drop(QPointF(20, 23), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

}  // namespace

// The files are asked for once, at the drop: while the drag moves, each request would be a
// round trip to the file manager.
TEST(DesktopDrop, TheFilesAreAskedForOnlyAtTheDrop) {
    WindowRig rig;
    rig.writePcFile("Away/one.mp3", std::string(2000, '1'));
    CountedUrls data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(rig.pcPath("Away/one.mp3")))});
    data.requests = 0;

    EXPECT_TRUE(dragOverAndDrop(rig.frame(), data));
    EXPECT_EQ(data.requests, 1);
    EXPECT_EQ(playerRows(rig.frame()), std::vector<std::string>{"one.mp3"});
}

// The window's own player rows, dragged out and brought back onto the player list, are not
// taken: nothing is uploaded for them and nothing downloaded.
TEST(DesktopDrop, TheWindowsOwnRowsDraggedBackAreNotTaken) {
    WindowRig rig({.playerFiles = {{"there.mp3", std::string(1500, 't')}}});
    rig.frame().mp3List()->list()->selectRows({0});
    int staged = 0;
    LazyUriMimeData rows([&staged] {
        ++staged;
        return QList<QUrl>{};
    });

    EXPECT_FALSE(dragOverAndDrop(rig.frame(), rows));
    EXPECT_EQ(staged, 0);
    EXPECT_TRUE(rig.boxes.empty());
}

// A fifo, a socket or a device dropped is never opened (a fifo would hold the window until
// something writes to it): one box names them, and the regular files of the drop go on.
TEST(DesktopDrop, WhatIsNotARegularFileIsNamedAndTheRestOfTheDropGoesOn) {
    WindowRig rig;
    rig.writePcFile("Away/one.mp3", std::string(2000, '1'));
    const std::string fifo = rig.pcPath("Away/pipe.mp3");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = rig.pcPath("Away/sock.mp3");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    rig.boxes.clear();

    ASSERT_TRUE(dropOnPlayerList(rig.frame(), {fifo, rig.pcPath("Away/one.mp3"), socketPath, "/dev/zero"}));

    ASSERT_FALSE(rig.boxes.empty());
    EXPECT_EQ(rig.boxes.front().text,
              "3 dropped items are not regular files and are not downloaded: pipe.mp3, sock.mp3 and zero.");
    EXPECT_EQ(rig.boxes.front().icon, playerfiles::MessageIcon::Warning);
    EXPECT_EQ(playerRows(rig.frame()), std::vector<std::string>{"one.mp3"});
    EXPECT_EQ(rig.boxTexts().back(), "Download completed");
    ::close(listener);
}

// A name that is not UTF-8 goes as the bytes the drop's address gives, and the file's
// bytes reach the player whole.
TEST(DesktopDrop, ANameThatIsNotUtf8IsDownloadedByteForByte) {
    WindowRig rig;
    const std::string content = testsupport::patterned(70000, 3);
    rig.writePcFile("Away/\xFF\xFE.mp3", content);
    QMimeData data;
    const QByteArray folder = QByteArray::fromStdString(rig.pcPath("Away/")).toPercentEncoding("/");
    data.setUrls({QUrl::fromEncoded("file://" + folder + "%FF%FE.mp3")});
    QWidget* viewport = rig.frame().mp3List()->list()->viewport();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);

    ASSERT_TRUE(drop.isAccepted());
    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{"Download completed"});
    ASSERT_EQ(playerRows(rig.frame()).size(), 1U);
    bool copied = false;
    const std::vector<std::uint8_t> onPlayer =
        testsupport::mcopyOut(rig.image(playersim::Memory::Internal),
                              QString::fromStdString(playerRows(rig.frame()).front()).toStdString(), &copied);
    ASSERT_TRUE(copied);
    EXPECT_EQ(onPlayer, std::vector<std::uint8_t>(content.begin(), content.end()));
}
