// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/OwnFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

namespace {

// Opens folders that must be this user's own and hands them on as descriptors. OwnFolder::open
// walks down from the trusted folder one name at a time, each opened relative to the descriptor
// before it, so the path above is not looked up again. Those steps and openOwnSubfolder share the
// checks in openChecked, while makePrivate makes a fresh folder. A failure returns an empty result
// and puts its reason in refusal when the caller gave one.
constexpr mode_t PrivateMode = 0700;
constexpr mode_t OthersWrite = S_IWGRP | S_IWOTH;
constexpr mode_t OthersAny = S_IRWXG | S_IRWXO;

void say(QString* refusal, const QString& text) {
    if (refusal)
        *refusal = text;
}

// Reads errno at the moment of the call, so it belongs directly after the call that failed.
QString systemText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Opens `name` in `parent` as a folder without following a link; for the refusal, `shown`
// is its path.
platform::UniqueFd openChecked(int parent, const QByteArray& name, bool make, const QString& shown, QString* refusal) {
    platform::UniqueFd fd(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd && errno == ENOENT && make) {
        // EEXIST is no failure: something took the name since the first try, and the open and the
        // checks below decide whether it will do.
        if (::mkdirat(parent, name.constData(), PrivateMode) != 0 && errno != EEXIST) {
            say(refusal, shown + QStringLiteral(": cannot be made: ") + systemText());
            return {};
        }
        fd.reset(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!fd) {
        // Told apart for the message: O_NOFOLLOW and O_DIRECTORY fail alike on a link.
        const int cause = errno;
        // This look is only for the wording and may overwrite errno, which is why the cause was
        // kept before it.
        struct stat entry {};
        if (::fstatat(parent, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode))
            say(refusal, shown + QStringLiteral(" is a link"));
        else if (cause == ENOTDIR)
            say(refusal, shown + QStringLiteral(" is not a folder"));
        else
            say(refusal, shown + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(cause)));
        return {};
    }
    // Asked of the open descriptor, not of the name, so the answers are about the very folder that
    // is returned.
    struct stat folder {};
    if (::fstat(fd.get(), &folder) != 0) {
        say(refusal, shown + QStringLiteral(": ") + systemText());
        return {};
    }
    if (folder.st_uid != ::geteuid()) {
        say(refusal, shown + QStringLiteral(" belongs to another user"));
        return {};
    }
    // Mode 0775 is refused here, since others may already have put something in; 0755 passes and
    // becomes 0700 below.
    if ((folder.st_mode & OthersWrite) != 0) {
        say(refusal, shown + QStringLiteral(" can be written by other users"));
        return {};
    }
    // Readable by others only: nobody else can have put anything in it; it is made private.
    if ((folder.st_mode & OthersAny) != 0 && ::fchmod(fd.get(), PrivateMode) != 0) {
        say(refusal, shown + QStringLiteral(": cannot be made private: ") + systemText());
        return {};
    }
    return fd;
}

}  // namespace

OwnFolderPlace OwnFolderPlace::inProgramCache(const QString& name) {
    const QString trusted = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString program = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (trusted.isEmpty() || program.isEmpty())
        return {};
    // The program's cache folder lies inside the user's ("PlayerDesk", or an organisation's
    // folder and then the program's).
    QStringList own = QDir(trusted).relativeFilePath(program).split('/', Qt::SkipEmptyParts);
    // A ".." means that the program's folder lies outside the trusted one, and the walk in open
    // would climb out of it.
    if (own.isEmpty() || own.contains(QStringLiteral("..")))
        return {};
    // With /home/u/.cache as trusted and /home/u/.cache/PlayerDesk as the program's folder, own
    // becomes PlayerDesk and then name.
    own << name;
    return {trusted, own};
}

QString OwnFolderPlace::path() const {
    QString joined = trusted;
    for (const QString& folder : own)
        joined += '/' + folder;
    return joined;
}

OwnFolder OwnFolder::open(const OwnFolderPlace& place, QString* refusal) {
    if (place.isEmpty()) {
        say(refusal, QStringLiteral("no cache folder"));
        return {};
    }
    // The trusted folder is the user's choice: a link there is followed.
    if (!QDir().mkpath(place.trusted)) {
        say(refusal, place.trusted + QStringLiteral(": cannot be made"));
        return {};
    }
    platform::UniqueFd fd(::open(QFile::encodeName(place.trusted).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        say(refusal, place.trusted + QStringLiteral(": ") + systemText());
        return {};
    }
    QString shown = place.trusted;
    for (const QString& folder : place.own) {
        shown += '/' + folder;
        platform::UniqueFd inner = openChecked(fd.get(), QFile::encodeName(folder), true, shown, refusal);
        if (!inner)
            return {};
        // The parent's descriptor is needed only until the child is open; from here on the child
        // is the parent of the next name.
        fd = std::move(inner);
    }
    return OwnFolder(std::move(fd), shown);
}

OwnFolder OwnFolder::makePrivate(const QString& prefix, QString* refusal) {
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The runtime folder can be unset or absent, for instance outside a login session; the
    // temporary folder then takes its place.
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    // mkdtemp makes it with mode 0700 under a name nothing else has.
    QByteArray pattern = QFile::encodeName(base + '/' + prefix + QStringLiteral("-XXXXXX"));
    // mkdtemp writes the chosen letters over the X's in pattern itself, so pattern holds the real
    // path from here on.
    if (!::mkdtemp(pattern.data())) {
        say(refusal, base + QStringLiteral(": ") + systemText());
        return {};
    }
    platform::UniqueFd fd(::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        say(refusal, QFile::decodeName(pattern) + QStringLiteral(": ") + systemText());
        return {};
    }
    return OwnFolder(std::move(fd), QFile::decodeName(pattern));
}

// Only the name appears in a refusal, because the parent is known here by its descriptor alone.
platform::UniqueFd openOwnSubfolder(int parent, const QByteArray& name, bool make, QString* refusal) {
    return openChecked(parent, name, make, QFile::decodeName(name), refusal);
}

}  // namespace desktop
