// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Player files dragged out of the window to the desktop's file manager are first copied
// into a staging folder of their own under the user's cache folder ("drag-XXXXXX" in
// ~/.cache/PlayerDesk/drag-out); the file manager then copies or moves them from there. A
// staging folder goes as soon as the file manager has moved everything out of it, and this
// window's staging folders go at the next drag and when the window closes.
//
// Only folders this program made are ever removed: real folders named as it names them,
// this user's, reached below the opened drag-out folder without following a link. Each
// window holds a lock on the staging folders it made, so the folders a window left when it
// was killed go at the next start of any window, while those of a window still running (of
// the same user, however started) stay. A drag-out or program cache folder that is a link,
// another user's or writable by others is not used (said on stderr): the drags then stage
// in a new private folder of their own, removed when the window closes.

#include "desktop/OwnFolder.h"
#include "platform/UniqueFd.h"

#include <QFileSystemWatcher>
#include <QString>
#include <vector>

class StagingFolders {
public:
    // `place`: where the folder that holds the staging folders is (made when first needed).
    explicit StagingFolders(desktop::OwnFolderPlace place);
    ~StagingFolders();
    StagingFolders(const StagingFolders&) = delete;
    StagingFolders& operator=(const StagingFolders&) = delete;

    // The cache folder's place for them: <cache>/drag-out.
    static desktop::OwnFolderPlace defaultPlace();

    // The folder that holds the staging folders: the place's, or the private one used when
    // the place was refused; empty until first needed.
    QString root() const { return root_.path(); }
    // A new empty folder readable by this user alone, with a trailing '/'; empty when it
    // could not be made (`error` says why).
    QString makeFolder(QString* error = nullptr);
    // Removes `folder` (one made by makeFolder) once it is empty: the file manager moved
    // its files away.
    void removeWhenEmptied(const QString& folder);
    // Removes this window's staging folders with what is in them, and those of windows
    // that no longer run.
    void removeAll();

private:
    struct Staged {
        QByteArray name;
        platform::UniqueFd lock;  // the folder held open and locked while this window may use it
    };
    // Opens the place's folder when first needed; a refusal is said once.
    bool openPlace();
    // The place's folder, or a private one in its stead when it is refused.
    bool openRoot(QString* error);
    void folderChanged(const QString& folder);
    void forget(std::vector<Staged>::iterator staged);

    desktop::OwnFolderPlace place_;
    desktop::OwnFolder root_;
    bool privateRoot_ = false;  // the place was refused: root_ is a folder of this run alone
    bool refusalSaid_ = false;
    QString refusal_;
    std::vector<Staged> mine_;
    QFileSystemWatcher watcher_;
};
