// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/StagingFolders.h"

#include "desktop/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int NameTries = 64;
constexpr char NameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int NameLetterCount = sizeof NameLetters - 1;
constexpr int NameRandomLength = 6;

// "drag-" and six letters or digits: the names makeFolder gives, and the only ones removed.
bool isStagingName(const QByteArray& name) {
    static const QRegularExpression pattern(QStringLiteral("^drag-[A-Za-z0-9]{6}$"));
    return pattern.match(QString::fromLatin1(name)).hasMatch();
}

QByteArray newStagingName() {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> letter(0, NameLetterCount - 1);
    QByteArray name("drag-");
    for (int i = 0; i < NameRandomLength; ++i)
        name += NameLetters[letter(random)];
    return name;
}

std::vector<QByteArray> entriesOf(int folder) {
    std::vector<QByteArray> names;
    const int own = ::dup(folder);
    DIR* listing = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!listing) {
        if (own >= 0)
            ::close(own);
        return names;
    }
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing))
        names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

// The staging folder `name` in `root`, opened and locked, when it is a real folder of this
// user's that no running window holds; an invalid descriptor otherwise.
platform::UniqueFd lockLeftFolder(int root, const QByteArray& name) {
    struct stat entry {};
    if (::fstatat(root, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(entry.st_mode) ||
        entry.st_uid != ::geteuid())
        return {};
    platform::UniqueFd folder(
        ::openat(root, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!folder || ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0)
        return {};
    return folder;
}

}  // namespace

StagingFolders::StagingFolders(desktop::OwnFolderPlace place) : place_(std::move(place)) {
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged,
                     [this](const QString& folder) { folderChanged(folder); });
}

StagingFolders::~StagingFolders() {
    removeAll();
    // A private root is this run's alone: it goes too (rmdir takes only an empty folder).
    if (privateRoot_ && root_.isOpen())
        ::rmdir(QFile::encodeName(root_.path()).constData());
}

desktop::OwnFolderPlace StagingFolders::defaultPlace() {
    return desktop::OwnFolderPlace::inProgramCache(QStringLiteral("drag-out"));
}

bool StagingFolders::openPlace() {
    if (root_.isOpen())
        return true;
    QString refusal;
    root_ = desktop::OwnFolder::open(place_, &refusal);
    if (!root_.isOpen() && !refusalSaid_) {
        refusalSaid_ = true;
        qWarning("PlayerDesk: %s: not used for dragged files", qUtf8Printable(refusal));
    }
    if (!root_.isOpen())
        refusal_ = refusal;
    return root_.isOpen();
}

bool StagingFolders::openRoot(QString* error) {
    if (openPlace())
        return true;
    const QString refusal = refusal_;
    QString privateRefusal;
    root_ = desktop::OwnFolder::makePrivate(QStringLiteral("PlayerDesk-drag-out"), &privateRefusal);
    if (!root_.isOpen()) {
        if (error)
            *error = refusal + QStringLiteral("; ") + privateRefusal;
        return false;
    }
    privateRoot_ = true;
    qWarning("PlayerDesk: dragged files are staged in %s instead", qUtf8Printable(root_.path()));
    return true;
}

QString StagingFolders::makeFolder(QString* error) {
    if (!openRoot(error))
        return {};
    for (int attempt = 0; attempt < NameTries; ++attempt) {
        const QByteArray name = newStagingName();
        if (::mkdirat(root_.fd(), name.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            if (error)
                *error = root_.path() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
        // Locked at once; a window that cleared it away before the lock leaves it unlinked,
        // which the second look tells, and another name is taken.
        platform::UniqueFd lock(
            ::openat(root_.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {
        }, named{};
        if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(lock.get(), &opened) != 0 ||
            ::fstatat(root_.fd(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
            continue;
        mine_.push_back({name, std::move(lock)});
        return root_.path() + '/' + QString::fromLatin1(name) + '/';
    }
    if (error)
        *error = root_.path() + QStringLiteral(": no staging folder could be made");
    return {};
}

void StagingFolders::forget(std::vector<Staged>::iterator staged) {
    watcher_.removePath(root_.path() + '/' + QString::fromLatin1(staged->name));
    mine_.erase(staged);
}

void StagingFolders::removeWhenEmptied(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    const QByteArray name = QFile::encodeName(path.section('/', -1));
    const auto staged = std::find_if(mine_.begin(), mine_.end(), [&name](const Staged& s) { return s.name == name; });
    if (staged == mine_.end() || !root_.isOpen())
        return;
    if (desktop::ownFolderIsEmpty(staged->lock.get())) {
        ::unlinkat(root_.fd(), name.constData(), AT_REMOVEDIR);
        forget(staged);
        return;
    }
    watcher_.addPath(path);
}

void StagingFolders::folderChanged(const QString& folder) {
    const QByteArray name = QFile::encodeName(QDir::cleanPath(folder).section('/', -1));
    const auto staged = std::find_if(mine_.begin(), mine_.end(), [&name](const Staged& s) { return s.name == name; });
    if (staged == mine_.end()) {
        watcher_.removePath(folder);
        return;
    }
    struct stat opened {};
    // Emptied, or gone (the lock's folder has no name any more): nothing left to stage.
    if (::fstat(staged->lock.get(), &opened) == 0 && opened.st_nlink == 0) {
        forget(staged);
        return;
    }
    if (desktop::ownFolderIsEmpty(staged->lock.get())) {
        // rmdir takes the folder only while it is still empty.
        ::unlinkat(root_.fd(), name.constData(), AT_REMOVEDIR);
        forget(staged);
    }
}

void StagingFolders::removeAll() {
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    // Cleaning needs no folder of its own: a refused place has nothing of this program's.
    if (!openPlace())
        return;
    for (const Staged& staged : mine_)
        desktop::removeOwnTree(root_.fd(), staged.name);
    mine_.clear();
    // Left by windows that no longer run: nobody holds their locks.
    for (const QByteArray& name : entriesOf(root_.fd())) {
        if (!isStagingName(name))
            continue;
        const platform::UniqueFd unused = lockLeftFolder(root_.fd(), name);
        if (unused)
            desktop::removeOwnTree(root_.fd(), name);
    }
}
