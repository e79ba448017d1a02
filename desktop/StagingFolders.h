// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Player files dragged out of the window to the desktop's file manager are first copied
// into a staging folder of their own under the user's cache folder; the file manager then
// copies or moves them from there. A staging folder goes as soon as the file manager has
// moved everything out of it, and every staging folder goes at the next drag, when the
// window closes and (left by a program that was killed) at the next start.

#include <QFileSystemWatcher>
#include <QString>

class StagingFolders {
public:
    // `root`: the folder that holds the staging folders (made when first needed).
    explicit StagingFolders(QString root);
    ~StagingFolders();
    StagingFolders(const StagingFolders&) = delete;
    StagingFolders& operator=(const StagingFolders&) = delete;

    // The cache folder's place for them: <cache>/drag-out.
    static QString defaultRoot();

    const QString& root() const { return root_; }
    // A new empty folder readable by this user alone, with a trailing '/'; empty when it
    // could not be made (`error` says why).
    QString makeFolder(QString* error = nullptr);
    // Removes `folder` once it is empty (the file manager moved its files away).
    void removeWhenEmptied(const QString& folder);
    // Removes every staging folder and what is in it.
    void removeAll();

private:
    void folderChanged(const QString& folder);

    QString root_;
    QFileSystemWatcher watcher_;
};
