// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/OwnFiles.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace desktop {

namespace {

constexpr mode_t OwnFileMode = 0600;
constexpr int NewNameTries = 16;
// Deeper than anything the program makes: a folder nested deeper is left.
constexpr int DeepestRemoval = 32;

bool readWhole(int fd, char* out, qint64 size) {
    for (qint64 done = 0; done < size;) {
        const ssize_t got = ::read(fd, out + done, static_cast<std::size_t>(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool writeWhole(int fd, const char* data, qint64 size) {
    for (qint64 done = 0; done < size;) {
        const ssize_t put = ::write(fd, data + done, static_cast<std::size_t>(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

// A name for a file being written, which nothing else in the folder has.
QByteArray temporaryName(const QByteArray& name) {
    static std::mt19937 random{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    return '.' + name + ".new-" + suffix;
}

// The names in the open folder `fd`, "." and ".." left out; read through a descriptor of
// its own, so `fd` stays as it is.
std::vector<QByteArray> namesIn(int fd) {
    std::vector<QByteArray> names;
    const int own = ::dup(fd);
    if (own < 0)
        return names;
    DIR* folder = ::fdopendir(own);
    if (!folder) {
        ::close(own);
        return names;
    }
    ::rewinddir(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(folder);
    return names;
}

bool removeIn(int folder, const QByteArray& name, dev_t device, int depth) {
    struct stat entry {};
    if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(entry.st_mode))
        return ::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT;
    if (entry.st_dev != device || depth >= DeepestRemoval)
        return false;
    // Opened without following: a link put in the folder's place since the look fails here.
    const platform::UniqueFd inner(
        ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!inner)
        return false;
    struct stat opened {};
    if (::fstat(inner.get(), &opened) != 0 || opened.st_dev != device)
        return false;
    bool whole = true;
    for (const QByteArray& child : namesIn(inner.get()))
        whole = removeIn(inner.get(), child, device, depth + 1) && whole;
    return whole && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0;
}

}  // namespace

std::optional<QByteArray> readOwnFile(int folder, const QByteArray& name, qint64 size) {
    const platform::UniqueFd fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    struct stat file {};
    if (::fstat(fd.get(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid() || file.st_size != size)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    if (!readWhole(fd.get(), bytes.data(), size))
        return std::nullopt;
    return bytes;
}

bool writeOwnFile(int folder, const QByteArray& name, const QByteArray& bytes) {
    QByteArray written;
    platform::UniqueFd fd;
    for (int attempt = 0; attempt < NewNameTries && !fd; ++attempt) {
        written = temporaryName(name);
        fd.reset(
            ::openat(folder, written.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, OwnFileMode));
        if (!fd && errno != EEXIST)
            return false;
    }
    if (!fd)
        return false;
    const bool whole = writeWhole(fd.get(), bytes.constData(), bytes.size());
    if (fd.reset() != 0 || !whole) {
        ::unlinkat(folder, written.constData(), 0);
        return false;
    }
    // The rename replaces the entry: a link or a fifo of that name goes, what a link
    // pointed at is never touched. A folder of that name stays (and the new file goes).
    if (::renameat(folder, written.constData(), folder, name.constData()) != 0) {
        ::unlinkat(folder, written.constData(), 0);
        return false;
    }
    return true;
}

bool ownFolderIsEmpty(int folder) { return namesIn(folder).empty(); }

bool removeOwnTree(int folder, const QByteArray& name) {
    struct stat parent {};
    if (::fstat(folder, &parent) != 0)
        return false;
    return removeIn(folder, name, parent.st_dev, 0);
}

}  // namespace desktop
