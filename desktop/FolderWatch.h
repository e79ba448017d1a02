// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Follows what other programs do in folders, by the system's notifications (inotify): files
// made, removed or renamed, files written or changed or read (when asked for), and the folder itself
// moved away, removed, or made again under its name.
//
// Bursts are gathered: a change is said once the folder has been quiet for a quarter of a
// second, and a second after the first change at the latest, however long the burst goes on
// (a download in progress, a build); the notifications are read only then, so a folder that
// changes thirty thousand times a second costs a few reads a second. When the system has no
// watch left to give (the user's inotify limits are used up), a folder is looked at every
// two seconds instead, and that is said once.

#include "platform/UniqueFd.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>

class QSocketNotifier;

namespace desktop {

class FolderWatch : public QObject {
    Q_OBJECT
public:
    enum class Follows {
        Entries,             // files and folders made, removed, renamed
        EntriesAndContents,  // also files written and their status changed
        EntriesAndReads,     // also files read through (closed after reading)
    };
    // Adds a watch, as inotify_add_watch does (a descriptor, or -1 with errno set); tests
    // put one in its place that fails as a system without watches left does.
    using AddWatch = std::function<int(int inotifyFd, const char* path, std::uint32_t mask)>;

    explicit FolderWatch(Follows follows, AddWatch addWatch = {}, QObject* parent = nullptr);
    ~FolderWatch() override;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Follows `folder` (a path; a folder that is not there yet is followed from when it is).
    void watch(const QString& folder);
    void unwatch(const QString& folder);
    void unwatchAll();
    QStringList folders() const { return folders_.keys(); }
    // Whether `folder` is followed by looking at it every two seconds.
    bool polled(const QString& folder) const;

    static constexpr int QuietMs = 250;
    static constexpr int LatestMs = 1000;
    static constexpr int PollMs = 2000;

signals:
    // `folder` changed: its entries (or the folder itself) when `entries`; otherwise only the
    // contents or the status of the files named.
    void changed(const QString& folder, bool entries, const QStringList& files);
    // `folder` got no watch (none left): it is looked at every two seconds from now on.
    void pollingStarted(const QString& folder);

private:
    struct Watched {
        int wd = -1;           // its watch; -1 while polled or lost
        bool polled = false;   // no watch to be had: looked at every two seconds
        bool lost = false;     // not there (moved away, removed): looked for every second
        bool entries = false;  // changes waiting to be said
        QSet<QString> files;
    };

    bool ensureNotifications();
    void addWatch(const QString& folder, Watched& watched);
    void removeWatch(const QString& folder, Watched& watched);
    // Reads the notifications that came; whether there were any.
    bool readNotifications();
    void notificationsArrived();
    void settleTick();
    void sayChanges();
    void lookTick();
    void markPending(Watched& watched, bool entries, const QString& file = {});

    Follows follows_;
    AddWatch addWatch_;
    platform::UniqueFd inotify_;
    bool inotifyFailed_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QHash<QString, Watched> folders_;
    QHash<int, QStringList> byDescriptor_;  // one watch serves every path of the same folder
    QTimer settle_;
    QElapsedTimer sinceFirstChange_;
    QTimer look_;  // lost folders every second, polled ones every other second
    int lookTicks_ = 0;
};

}  // namespace desktop
