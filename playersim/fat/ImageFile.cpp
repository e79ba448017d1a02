// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/ImageFile.h"

#include "platform/UserName.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace playersim {
namespace {

constexpr mode_t kImageFileMode = 0644;

// Writes made so far, and the count at which writes stop reaching the images.
std::atomic<std::uint64_t> writeCount{0};
std::atomic<std::uint64_t> writeCut{std::numeric_limits<std::uint64_t>::max()};

// Whether the next write may reach its image; counts it when it may.
bool takeWrite() {
    if (writeCount.load() >= writeCut.load())
        return false;
    ++writeCount;
    return true;
}

bool fail(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

ImageFile& ImageFile::operator=(ImageFile&& other) noexcept {
    if (this != &other) {
        // The old lock goes before the old descriptor closes.
        lock_ = ImageLock();
        fd_ = std::move(other.fd_);
        lock_ = std::move(other.lock_);
        size_ = other.size_;
        path_ = std::move(other.path_);
    }
    return *this;
}

bool ImageFile::openLocked(const std::string& path, int flags, ImageFile& out, std::string* error) {
    // A link is never followed: in a folder others can write, a planted link would make the
    // player write its memory wherever it points.
    UniqueFd fd(::open(path.c_str(), flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, kImageFileMode));
    if (!fd.valid()) {
        if (errno == ELOOP) {
            if (error)
                *error = path + " is a symbolic link; an image must be a plain file" + platform::heldBy(path);
            return false;
        }
        const bool refused = fail(error, (flags & O_CREAT ? "cannot create " : "cannot open ") + path);
        if (error)
            *error += platform::heldBy(path);
        return refused;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(error, "cannot inspect " + path);
    if (!S_ISREG(st.st_mode)) {
        if (error)
            *error = path + " is not a regular file";
        return false;
    }
    ImageFile file;
    if (!ImageLock::acquire(fd.get(), path, file.lock_, error))
        return false;
    file.fd_ = std::move(fd);
    file.size_ = static_cast<std::uint64_t>(st.st_size);
    file.path_ = path;
    out = std::move(file);
    return true;
}

bool ImageFile::create(const std::string& path, std::uint64_t sizeBytes, ImageFile& out, std::string* error) {
    // Only a new file: an existing one (a link planted meanwhile, another player's image)
    // is never emptied.
    ImageFile file;
    if (!openLocked(path, O_CREAT | O_EXCL, file, error))
        return false;
    // Emptied first, so that none of the old content stays behind the new zeros.
    if (::ftruncate(file.fd_.get(), 0) != 0 || ::ftruncate(file.fd_.get(), static_cast<off_t>(sizeBytes)) != 0)
        return fail(error, "cannot size " + path);
    file.size_ = sizeBytes;
    out = std::move(file);
    return true;
}

bool ImageFile::open(const std::string& path, ImageFile& out, std::string* error) {
    return openLocked(path, 0, out, error);
}

bool ImageFile::read(std::uint64_t offset, void* data, std::size_t length, std::string* error) const {
    if (offset > size_ || length > size_ - offset) {
        if (error)
            *error = "read beyond the end of " + path_;
        return false;
    }
    auto* p = static_cast<char*>(data);
    while (length > 0) {
        ssize_t n = ::pread(fd_.get(), p, length, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, "cannot read " + path_);
        }
        if (n == 0) {
            if (error)
                *error = "unexpected end of " + path_;
            return false;
        }
        p += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ImageFile::write(std::uint64_t offset, const void* data, std::size_t length, std::string* error) {
    if (offset > size_ || length > size_ - offset) {
        if (error)
            *error = "write beyond the end of " + path_;
        return false;
    }
    if (!takeWrite())
        return true;  // dropped: the process counts as killed before this write
    const auto* p = static_cast<const char*>(data);
    while (length > 0) {
        ssize_t n = ::pwrite(fd_.get(), p, length, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, "cannot write " + path_);
        }
        p += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ImageFile::zero(std::uint64_t offset, std::uint64_t length, std::string* error) {
    static const std::vector<char> zeros(64 * 1024, 0);
    while (length > 0) {
        std::size_t part = length < zeros.size() ? static_cast<std::size_t>(length) : zeros.size();
        if (!write(offset, zeros.data(), part, error))
            return false;
        offset += part;
        length -= part;
    }
    return true;
}

std::uint64_t ImageFile::writesMade() { return writeCount.load(); }

void ImageFile::dropWritesAfter(std::optional<std::uint64_t> writes) {
    writeCut = writes ? writeCount.load() + *writes : std::numeric_limits<std::uint64_t>::max();
}

}  // namespace playersim
