// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped from the desktop's file manager (a list of local file addresses) onto the
// player file list or the memory view download to the selected memory, through the same
// DownLoad command as the button: its checks, boxes, progress and refresh. A dropped folder
// gives the files directly inside it (the player keeps no folders). Files of several folders
// go one folder after another. A fifo, a socket or a device dropped is named in a box and
// left out (it is never opened); names that are not UTF-8 go as the bytes they are.

#include "shell/CMainFrame.h"

#include "desktop/LazyUriMimeData.h"
#include "platform/PcFolder.h"
#include "shell/DesktopTexts.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// The local files a drop offers, as the bytes of their paths, in its order; none when it
// offers something else. QUrl::toLocalFile reads the path as UTF-8 and loses the bytes of a
// name that is not: the path's percent-encoding is decoded to bytes instead.
std::vector<std::string> localPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost")) {
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
            continue;
        }
        paths.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    }
    return paths;
}

// The folder of `path` with its trailing '/', and the name in it.
std::pair<std::string, std::string> folderAndName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {"./", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string shownName(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes)).toStdString();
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
    const std::vector<std::string> paths = localPaths(offer);
    if (paths.empty()) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    downloadDroppedFiles(paths);
    return true;
}

void CMainFrame::downloadDroppedFiles(const std::vector<std::string>& paths) {
    // Grouped by folder, in the order the folders first come.
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    auto add = [&groups](const std::string& folder, const std::string& name) {
        auto group = std::find_if(groups.begin(), groups.end(), [&folder](const auto& g) { return g.first == folder; });
        if (group == groups.end()) {
            groups.push_back({folder, {}});
            group = groups.end() - 1;
        }
        group->second.push_back(name);
    };
    std::vector<std::string> notRegular;
    for (const std::string& path : paths) {
        // Looked at, not opened: opening a fifo would wait for a writer.
        struct stat entry {};
        const bool there = ::stat(path.c_str(), &entry) == 0;
        if (there && S_ISDIR(entry.st_mode)) {
            const std::string folder = path.ends_with('/') ? path : path + '/';
            std::vector<platform::PcFolderFile> files =
                platform::readPcFolderFiles(folder, [](std::string_view) { return true; });
            std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
            for (const platform::PcFolderFile& file : files)
                add(folder, file.name);
        } else if (there && !S_ISREG(entry.st_mode)) {
            notRegular.push_back(shownName(folderAndName(path).second));
        } else {
            // A file that is gone is named by the download's own checks.
            const auto [folder, name] = folderAndName(path);
            add(folder, name);
        }
    }
    if (!notRegular.empty())
        showMessage(notRegularFilesText(notRegular).toStdString(), hub_.texts.AppTitle,
                    playerfiles::MessageIcon::Warning);
    for (auto& [folder, names] : groups)
        runOnDroppedFiles({folder, std::move(names)}, [this] { runCommand(BarCommand::DownLoad); });
}
