#include "soundshift/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace soundshift {

namespace {

constexpr int NameAttempts = 100;
constexpr int SuffixLength = 8;
constexpr mode_t NewFileMode = 0666;  // before the umask, as for any new file
constexpr char TemporaryEnding[] = ".part";

std::string randomSuffix() {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string suffix;
    for (int i = 0; i < SuffixLength; ++i)
        suffix += Letters[pick(device)];
    return suffix;
}

// ".NAME.XXXXXXXX.part" in the folder of `path`.
std::string temporaryNameFor(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + randomSuffix() + TemporaryEnding;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        temporary_ = temporaryNameFor(path_);
        fd_ = UniqueFd(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode));
        if (fd_)
            return;
        if (errno != EEXIST)
            break;
    }
    error_ = errno;
    temporary_.clear();
}

OutputFile::~OutputFile() {
    fd_.reset();
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

bool OutputFile::append(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_.get(), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error_ = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool OutputFile::writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_.get(), data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error_ = errno;
            return false;
        }
        data += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int OutputFile::commit() {
    if (::fdatasync(fd_.get()) != 0 || fd_.reset() != 0)
        return error_ = errno;
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0) {
        committed_ = true;
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return error_ = errno;
    // A file system without the no-replace rename: a hard link fails the same way on a
    // file that is there.
    if (::link(temporary_.c_str(), path_.c_str()) != 0)
        return error_ = errno;
    ::unlink(temporary_.c_str());
    committed_ = true;
    return 0;
}

}  // namespace soundshift
