// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/ImageLock.h"

#include "playersim/fat/LockHolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace playersim {
namespace {

// The whole file: from its start to any end it may grow to.
bool setLock(int fd, short type) {
    // The empty braces also zero l_pid, which the OFD commands require; any other value fails with
    // EINVAL.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

std::string inUseMessage(int fd, const std::string& path) {
    const auto holder = ofdLockHolder(fd);
    if (!holder)
        return path + " is in use by another playersim";
    // Possible because an OFD lock conflicts between two opens within one process too.
    if (*holder == ::getpid())
        return path + " is already open in this playersim";
    return path + " is in use by another playersim (pid " + std::to_string(*holder) + ")";
}

}  // namespace

ImageLock::~ImageLock() { release(); }

// The source is left at -1, so its destructor does not unlock what this object now holds.
ImageLock::ImageLock(ImageLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ImageLock& ImageLock::operator=(ImageLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is dropped first, while fd_ still names its descriptor.
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void ImageLock::release() {
    if (fd_ >= 0)
        setLock(fd_, F_UNLCK);
    fd_ = -1;
}

bool ImageLock::acquire(int fd, const std::string& path, ImageLock& out, std::string* error) {
    // EAGAIN or EACCES means a conflicting lock, and only then is a holder looked up; other
    // failures show the system's own text.
    if (!setLock(fd, F_WRLCK)) {
        if (error)
            *error = errno == EAGAIN || errno == EACCES ? inUseMessage(fd, path)
                                                        : "cannot lock " + path + ": " + std::strerror(errno);
        return false;
    }
    ImageLock lock;
    lock.fd_ = fd;
    out = std::move(lock);
    return true;
}

}  // namespace playersim
