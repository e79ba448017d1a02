// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped from the desktop's file manager (a list of local file addresses) onto the
// player file list or the memory view download to the selected memory, through the same
// DownLoad command as the button: its checks, boxes, progress and refresh. A dropped folder
// gives the files directly inside it (the player keeps no folders). Files of several folders
// go one folder after another.

#include "shell/CMainFrame.h"

#include "desktop/LazyUriMimeData.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace {

// The local files a drop offers, in its order; none when it offers something else.
QStringList localPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

}  // namespace

void CMainFrame::takeDesktopDrops() {
    for (QWidget* place : {static_cast<QWidget*>(mp3List_->list()->viewport()), static_cast<QWidget*>(mp3Tree_)}) {
        place->setAcceptDrops(true);
        place->installEventFilter(this);
    }
}

bool CMainFrame::desktopDropEvent(QEvent* event) {
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* offer = drop->mimeData();
    // Refused while a command runs or DownLoad is off, as the window's own drags are, and for
    // the window's own player rows dragged out and brought back. While the drag moves, the
    // offer of file addresses is enough: asking for them is a round trip to the program the
    // drag comes from (and for the rows dragged out, their upload). Only the drop asks.
    const bool offersFiles = offer && offer->hasUrls() && !dynamic_cast<const LazyUriMimeData*>(offer);
    if (!offersFiles || busy() || !commandEnabled(BarCommand::DownLoad)) {
        drop->ignore();
        return true;
    }
    if (event->type() != QEvent::Drop) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    const QStringList paths = localPaths(offer);
    if (paths.isEmpty()) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    downloadDroppedFiles(paths);
    return true;
}

void CMainFrame::downloadDroppedFiles(const QStringList& paths) {
    // Grouped by folder, in the order the folders first come.
    std::vector<std::pair<QString, std::vector<std::string>>> groups;
    auto add = [&groups](const QFileInfo& file) {
        const QString folder = file.absolutePath() + '/';
        auto group = std::find_if(groups.begin(), groups.end(), [&folder](const auto& g) { return g.first == folder; });
        if (group == groups.end()) {
            groups.push_back({folder, {}});
            group = groups.end() - 1;
        }
        group->second.push_back(file.fileName().toStdString());
    };
    for (const QString& path : paths) {
        const QFileInfo entry(path);
        if (entry.isDir()) {
            for (const QFileInfo& file : QDir(path).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
                add(file);
        } else {
            add(entry);  // a file that is gone is named by the download's own checks
        }
    }
    for (auto& [folder, names] : groups)
        runOnDroppedFiles({folder.toStdString(), std::move(names)}, [this] { runCommand(BarCommand::DownLoad); });
}
