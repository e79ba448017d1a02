// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/StagingFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// Nothing in it, hidden files counted.
bool isEmptyFolder(const QString& folder) {
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

}  // namespace

StagingFolders::StagingFolders(QString root) : root_(std::move(root)) {
    // The watcher is a member, so the connection ends with this object and the captured pointer
    // cannot outlive it.
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged,
                     [this](const QString& folder) { folderChanged(folder); });
}

StagingFolders::~StagingFolders() = default;

QString StagingFolders::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/drag-out");
}

QString StagingFolders::makeFolder(QString* error) {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(root_)) {
        if (error)
            *error = root_ + QStringLiteral(": cannot make the folder");
        return {};
    }
    // mkdtemp makes the folder with mode 0700 under a name no other drag has.
    QByteArray pattern = QFile::encodeName(root_ + QStringLiteral("/drag-XXXXXX"));
    // mkdtemp writes the chosen name over the six X in place, so afterwards pattern holds the real
    // path.
    if (!::mkdtemp(pattern.data())) {
        if (error)
            *error = root_ + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    return QFile::decodeName(pattern) + '/';
}

void StagingFolders::removeWhenEmptied(const QString& folder) {
    // Drops the slash that makeFolder adds: "drag-out/drag-a1B2c3/" is watched as
    // "drag-out/drag-a1B2c3".
    const QString path = QDir::cleanPath(folder);
    // A folder that is already empty has no file left whose departure could trigger folderChanged,
    // so it goes at once.
    if (isEmptyFolder(path)) {
        QDir().rmdir(path);
        return;
    }
    watcher_.addPath(path);
}

void StagingFolders::folderChanged(const QString& folder) {
    // Someone else removed the folder, so only the watch is left to end.
    if (!QDir(folder).exists()) {
        watcher_.removePath(folder);
        return;
    }
    if (isEmptyFolder(folder)) {
        // The watch ends before the folder goes, so that our own removal is not reported back. A
        // folder with files left stays watched for the next change.
        watcher_.removePath(folder);
        QDir().rmdir(folder);
    }
}

void StagingFolders::removeAll() {
    // Unwatched first, or the deletions below would call folderChanged for folders half removed.
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    QDir root(root_);
    if (!root.exists())
        return;
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        QDir(root.filePath(name)).removeRecursively();
}
