// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/FolderWatch.h"

#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace desktop {

namespace {

// Turns raw inotify events into gathered changed signals for a set of folders. An event, or a look
// that finds something to report, marks a folder as pending and starts settle_; settleTick keeps
// draining the queue until it is quiet or LatestMs has passed, and sayChanges then emits. A folder
// without a watch is either polled or lost, and look_ runs while there is such a folder. folders_
// and byDescriptor_ describe the same watches from two sides, so whatever changes one has to keep
// the other in step.
constexpr std::uint32_t EntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// The kernel sends IN_IGNORED by itself when a watch ends, so addWatch takes it out of the mask it
// asks for.
constexpr std::uint32_t SelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
constexpr std::uint32_t ContentEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;
constexpr std::uint32_t ReadEvents = IN_CLOSE_NOWRITE;
// More changed files than this at once: the folder is read again instead.
constexpr int MostFilesNamed = 256;
// A read fails when the buffer cannot hold the next event, so this must stay larger than one event
// with the longest file name.
constexpr std::size_t ReadBytes = 64 * 1024;

int systemAddWatch(int fd, const char* path, std::uint32_t mask) { return ::inotify_add_watch(fd, path, mask); }

}  // namespace

FolderWatch::FolderWatch(Follows follows, AddWatch addWatch, QObject* parent)
    : QObject(parent), follows_(follows), addWatch_(addWatch ? std::move(addWatch) : AddWatch(systemAddWatch)) {
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &FolderWatch::settleTick);
    look_.setInterval(PollMs / 2);
    connect(&look_, &QTimer::timeout, this, &FolderWatch::lookTick);
}

FolderWatch::~FolderWatch() {
    // The notifier goes before the descriptor it watches.
    delete notifier_;
}

// Tried once only: after a failure inotifyFailed_ answers every later call, and this object's
// folders stay polled.
bool FolderWatch::ensureNotifications() {
    if (inotify_)
        return true;
    if (inotifyFailed_)
        return false;
    // readNotifications reads until nothing is left, so a blocking descriptor would stall the
    // event loop there.
    inotify_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify_) {
        inotifyFailed_ = true;  // no instance left for this user: every folder is polled
        return false;
    }
    notifier_ = new QSocketNotifier(inotify_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FolderWatch::notificationsArrived);
    return true;
}

void FolderWatch::watch(const QString& folder) {
    if (folder.isEmpty() || folders_.contains(folder))
        return;
    // The entry is put into folders_ first, because addWatch looks through the whole map to decide
    // whether look_ must run.
    addWatch(folder, folders_[folder]);
}

// Serves the first try and every later one from lookTick. It ends with the folder watched, polled
// or lost.
void FolderWatch::addWatch(const QString& folder, Watched& watched) {
    const bool wasPolled = watched.polled;
    watched.polled = false;
    watched.lost = false;
    if (!ensureNotifications()) {
        watched.polled = true;
    } else {
        // IN_ONLYDIR makes a plain file at this path fail, so it counts as lost; IN_EXCL_UNLINK
        // ends the events of files already removed from the folder but still open.
        const std::uint32_t mask = EntryEvents | (SelfEvents & ~IN_IGNORED) | IN_ONLYDIR | IN_EXCL_UNLINK |
                                   (follows_ == Follows::EntriesAndContents ? ContentEvents : 0) |
                                   (follows_ == Follows::EntriesAndReads ? ReadEvents : 0);
        const int wd = addWatch_(inotify_.get(), QFile::encodeName(folder).constData(), mask);
        if (wd >= 0) {
            watched.wd = wd;
            // inotify gives the same descriptor for the same folder: if /b is a link to /a, both
            // may get 3, and byDescriptor_[3] then lists both paths.
            QStringList& paths = byDescriptor_[wd];
            if (!paths.contains(folder))
                paths << folder;
        } else if (errno == ENOSPC || errno == ENOMEM) {
            watched.polled = true;  // the user's watches are used up
        } else {
            watched.lost = true;  // not there, or not a folder: looked for again
        }
    }
    // Only the step into polling is told; lookTick comes through here again at each poll, and
    // wasPolled keeps those silent.
    if (watched.polled && !wasPolled)
        emit pollingStarted(folder);
    const bool looking =
        std::any_of(folders_.cbegin(), folders_.cend(), [](const Watched& w) { return w.polled || w.lost; });
    // Starting an active timer would begin its interval anew, so frequent calls to watch could put
    // off the next look again and again.
    if (looking && !look_.isActive())
        look_.start();
    else if (!looking)
        look_.stop();
}

void FolderWatch::removeWatch(const QString& folder, Watched& watched) {
    if (watched.wd < 0)
        return;
    const auto paths = byDescriptor_.find(watched.wd);
    if (paths != byDescriptor_.end()) {
        paths->removeAll(folder);
        // The last path of that folder: its watch goes.
        if (paths->isEmpty()) {
            // With the entry gone first, the IN_IGNORED that the removal causes finds no paths in
            // readNotifications and is skipped.
            byDescriptor_.erase(paths);
            if (inotify_)
                ::inotify_rm_watch(inotify_.get(), watched.wd);
        }
    }
    watched.wd = -1;
}

void FolderWatch::unwatch(const QString& folder) {
    const auto watched = folders_.find(folder);
    if (watched == folders_.end())
        return;
    // Must come before the erase, which destroys the entry that holds the descriptor. Changes not
    // yet said are dropped with it.
    removeWatch(folder, *watched);
    folders_.erase(watched);
    if (std::none_of(folders_.cbegin(), folders_.cend(), [](const Watched& w) { return w.polled || w.lost; }))
        look_.stop();
}

void FolderWatch::unwatchAll() {
    for (auto it = folders_.begin(); it != folders_.end(); ++it)
        removeWatch(it.key(), it.value());
    folders_.clear();
    look_.stop();
    // The notifier may be disabled while settle_ runs, and settleTick would have enabled it again;
    // with the timer stopped, that has to happen here.
    settle_.stop();
    if (notifier_)
        notifier_->setEnabled(true);
}

bool FolderWatch::polled(const QString& folder) const {
    const auto watched = folders_.find(folder);
    return watched != folders_.end() && watched->polled;
}

// A change of entries outweighs file names: once it is set, names are no longer gathered until
// sayChanges clears it. The 257th different name turns a list of files into a change of entries.
void FolderWatch::markPending(Watched& watched, bool entries, const QString& file) {
    if (entries || watched.entries) {
        watched.entries = true;
        watched.files.clear();
        return;
    }
    watched.files.insert(file);
    if (watched.files.size() > MostFilesNamed) {
        watched.entries = true;
        watched.files.clear();
    }
}

bool FolderWatch::readNotifications() {
    if (!inotify_)
        return false;
    bool any = false;
    // Descriptors are dropped only after the queue is drained, so events that follow in the same
    // burst still find their paths.
    std::vector<int> gone;
    alignas(inotify_event) char buffer[ReadBytes];
    for (;;) {
        const ssize_t got = ::read(inotify_.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;  // everything read
        any = true;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The name's length includes its padding: a 16-byte header with len 16 moves on by 32
            // bytes, while an event about the folder itself has len 0.
            at += ssize_t(sizeof(inotify_event) + event->len);
            // An overflow belongs to no watch (its descriptor is -1), so it must be handled before
            // the lookup below would skip it.
            if (event->mask & IN_Q_OVERFLOW) {
                // Changes were lost: every folder is read again.
                for (Watched& watched : folders_)
                    markPending(watched, true);
                continue;
            }
            const auto paths = byDescriptor_.constFind(event->wd);
            if (paths == byDescriptor_.cend())
                continue;
            const bool self = (event->mask & SelfEvents) != 0;
            if (self)
                gone.push_back(event->wd);
            for (const QString& path : *paths) {
                const auto found = folders_.find(path);
                if (found == folders_.end())
                    continue;
                Watched& watched = *found;
                // A change to the folder's own attributes comes without a name and marks nothing.
                if (self || (event->mask & EntryEvents))
                    markPending(watched, true);
                else if ((event->mask & (ContentEvents | ReadEvents)) && event->len > 0)
                    markPending(watched, false, QFile::decodeName(event->name));
            }
        }
    }
    // The folder itself went (moved away, removed, unmounted): its watch follows it no
    // more; the path is looked for again, and what is there then is what it shows.
    for (const int wd : gone) {
        // A removed folder can send both IN_DELETE_SELF and IN_IGNORED, which lists its descriptor
        // twice; the second time nothing is found.
        const auto paths = byDescriptor_.find(wd);
        if (paths == byDescriptor_.end())
            continue;
        for (const QString& path : *paths) {
            const auto found = folders_.find(path);
            if (found == folders_.end())
                continue;
            found->wd = -1;
            found->lost = true;
        }
        byDescriptor_.erase(paths);
        ::inotify_rm_watch(inotify_.get(), wd);
        if (!look_.isActive())
            look_.start();
    }
    return any;
}

void FolderWatch::notificationsArrived() {
    // Nothing more is read until the burst is over or the latest moment has come.
    notifier_->setEnabled(false);
    readNotifications();
    // When lookTick has already started the timer, its first change keeps counting towards
    // LatestMs.
    if (!settle_.isActive()) {
        sinceFirstChange_.start();
        settle_.start(QuietMs);
    }
}

void FolderWatch::settleTick() {
    const qint64 waited = sinceFirstChange_.elapsed();
    // The read comes first in the condition, so the queue is drained even when the latest moment
    // has passed and those changes are said too. With 900 ms waited and new events, the next tick
    // comes after 100 ms instead of 250.
    if (readNotifications() && waited < LatestMs) {
        settle_.start(int(std::min<qint64>(QuietMs, LatestMs - waited)));
        return;
    }
    sayChanges();
    if (notifier_)
        notifier_->setEnabled(true);
}

void FolderWatch::sayChanges() {
    struct Change {
        QString folder;
        bool entries;
        QStringList files;
    };
    std::vector<Change> changes;
    for (auto it = folders_.begin(); it != folders_.end(); ++it) {
        Watched& watched = it.value();
        if (!watched.entries && watched.files.isEmpty())
            continue;
        changes.push_back({it.key(), watched.entries, QStringList(watched.files.begin(), watched.files.end())});
        // Cleared before any signal goes out, so what a receiver sets off is kept for the next
        // round.
        watched.entries = false;
        watched.files.clear();
    }
    // Said after the bookkeeping: a receiver may watch or unwatch folders.
    for (const Change& change : changes)
        emit changed(change.folder, change.entries, change.files);
}

void FolderWatch::lookTick() {
    ++lookTicks_;
    // look_ ticks every 1000 ms: lost folders are tried at each tick, polled ones at each even
    // tick, which makes PollMs.
    const bool pollNow = lookTicks_ % 2 == 0;
    bool pending = false;
    for (auto it = folders_.begin(); it != folders_.end(); ++it) {
        Watched& watched = it.value();
        if (watched.lost) {
            addWatch(it.key(), watched);
            if (!watched.lost) {  // there again
                markPending(watched, true);
                pending = true;
            }
        } else if (watched.polled && pollNow) {
            addWatch(it.key(), watched);  // a watch may be had again
            // Nothing tells what changed between two looks, so each poll reports the entries as
            // changed, also when a watch has just been had again or the folder is now lost.
            markPending(watched, true);
            pending = true;
        }
    }
    if (pending && !settle_.isActive()) {
        sinceFirstChange_.start();
        settle_.start(QuietMs);
    }
}

}  // namespace desktop
