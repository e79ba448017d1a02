// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped from the desktop's file manager onto the player list download through the
// DownLoad command: files of any folder, the files directly inside a dropped folder, each
// refusal named; nothing while DownLoad is off.

#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "desktop/LazyUriMimeData.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>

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
