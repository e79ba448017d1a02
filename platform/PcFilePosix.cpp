// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PcFile.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Carries out the PC file operations with Linux system calls on the one descriptor a PcFile holds.
// A file comes from openForReading(), createNew() or createUnnamed(), and an unnamed one gets its
// name later from linkAs(). Reads loop in readInto(), while writeAll() and writeAt() share the
// loop in writeWhole(). Failures come back as a file that is not open, false, -1 or a short count,
// and lastPcErrorText() puts into words whatever errno holds at that moment.
constexpr mode_t NewFileMode = 0666;  // narrowed by the umask
// Masks the file type out of st_mode, leaving the permission, set-id and sticky bits.
constexpr mode_t AccessBits = 07777;

int fdOf(std::intptr_t handle) { return static_cast<int>(handle); }

// Writes `count` bytes by calling `writeFrom(done)` until all are written, again after an
// interrupted call; false when a call fails or writes nothing.
template <typename WriteFrom>
bool writeWhole(std::size_t count, WriteFrom writeFrom) {
    // `done` is also the position the callback continues from: if 600 of 1000 bytes are taken, the
    // next call offers the 400 from 600 on.
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = writeFrom(done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, since repeating it could loop forever.
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

PcFile PcFile::openForReading(const std::string& path, std::string* whyNot) {
    auto refused = [whyNot](const char* why) {
        if (whyNot)
            *whyNot = why;
        return PcFile();
    };
    // What the name leads to is looked at before it is opened, and what was opened again
    // after: the name may have been replaced in between.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0)
        return refused(std::strerror(errno));
    if (!S_ISREG(named.st_mode))
        return refused(NotRegularFileText);
    // Without blocking, so that a fifo put in the file's place meanwhile cannot hold the
    // window; for a regular file the flag changes nothing.
    PcFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        return refused(std::strerror(errno));
    struct stat opened {};
    if (::fstat(fdOf(file.handle_), &opened) != 0)
        return refused(std::strerror(errno));
    if (!S_ISREG(opened.st_mode))
        return refused(NotRegularFileText);
    return file;
}

PcFile PcFile::createNew(const std::string& path, bool& existed) {
    // O_EXCL makes the check and the creation one step, so a file that is already there is neither
    // opened nor changed.
    PcFile file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode));
    // errno means something only after a failed open, hence the test of isOpen() first.
    existed = !file.isOpen() && errno == EEXIST;
    return file;
}

PcFile PcFile::createUnnamed(const std::string& folder) {
    // O_EXCL must stay out of these flags: together with O_TMPFILE it would forbid linkAs() to
    // name the file.
    return PcFile(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode));
}

bool PcFile::linkAs(const std::string& path, bool& existed) const {
    // The file's own entry in /proc names it for linkat, which needs no privilege that way.
    const std::string self = "/proc/self/fd/" + std::to_string(fdOf(handle_));
    // The /proc entry is a symbolic link, so it has to be followed to reach the file itself.
    // linkat does not replace anything at `path`.
    const bool linked = isOpen() && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    existed = !linked && errno == EEXIST;
    return linked;
}

void PcFile::close() {
    if (isOpen())
        ::close(fdOf(handle_));
    // Forgetting the descriptor makes a second close() harmless; its number may by then belong to
    // another file.
    handle_ = NoHandle;
}

std::int64_t PcFile::size() const {
    struct stat st {};
    if (!isOpen() || ::fstat(fdOf(handle_), &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::size_t PcFile::readInto(std::uint64_t offset, std::uint8_t* out, std::size_t count) const {
    std::size_t done = 0;
    while (isOpen() && done < count) {
        // pread takes its own offset and leaves the file's position alone.
        const ssize_t got = ::pread(fdOf(handle_), out + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // The end of the file and an error both stop the loop, and the caller sees only the count.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool PcFile::writeAll(const std::uint8_t* data, std::size_t count) const {
    // A file that is not open accepts only an empty write.
    if (!isOpen())
        return count == 0;
    return writeWhole(count, [&](std::size_t done) { return ::write(fdOf(handle_), data + done, count - done); });
}

bool PcFile::writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t count) const {
    if (!isOpen())
        return count == 0;
    return writeWhole(count, [&](std::size_t done) {
        // pwrite does not move the file's position, so a later writeAll() still continues after
        // the bytes the previous writeAll() wrote.
        return ::pwrite(fdOf(handle_), data + done, count - done, static_cast<off_t>(offset + done));
    });
}

void PcFile::startWriteBack(std::uint64_t offset, std::uint64_t length) const {
    // A `length` of 0 means up to the end of the file to this call.
    if (isOpen())
        ::sync_file_range(fdOf(handle_), static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
}

void PcFile::takeAccessRightsOf(const std::string& path) const {
    struct stat existing {};
    // fchmod is not narrowed by the umask, so the rights are taken over exactly.
    if (isOpen() && ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fdOf(handle_), existing.st_mode & AccessBits);
}

bool PcFile::flush() const { return isOpen() && ::fsync(fdOf(handle_)) == 0; }

std::optional<std::tm> PcFile::localCreationTime() const {
    struct statx sx {};
    // The empty name with AT_EMPTY_PATH asks about the descriptor itself. statx can succeed
    // without a creation time, so the returned mask has to be checked too.
    if (!isOpen() || ::statx(fdOf(handle_), "", AT_EMPTY_PATH, STATX_BTIME, &sx) != 0 ||
        (sx.stx_mask & STATX_BTIME) == 0)
        return std::nullopt;
    const auto seconds = static_cast<std::time_t>(sx.stx_btime.tv_sec);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    return local;
}

bool pcPathExists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as something.
    return ::lstat(path.c_str(), &st) == 0;
}

// Call this before anything else that may change errno.
std::string lastPcErrorText() { return std::strerror(errno); }

// rename swaps the name in one step, but fails when the two paths are on different file systems.
bool replacePcFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool movePcFileNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors lead to the fallback; any other, such as EEXIST, is final and stays in
    // errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails the same way on a
    // file that is there.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

void removePcFile(const std::string& path) { ::unlink(path.c_str()); }

void flushPcFolder(const std::string& folder) {
    // A folder can be opened only for reading, which is enough for fsync.
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get());
}

}  // namespace platform
