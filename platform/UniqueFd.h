// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owns one open file descriptor: closes it when it goes, when it is reset, or when
// another descriptor is moved in. Move-only, so a descriptor has one owner at a time.

#include <unistd.h>

#include <utility>

namespace platform {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    explicit operator bool() const noexcept { return valid(); }

    // Gives the descriptor up without closing it; the owner then holds none.
    [[nodiscard]] int release() noexcept { return std::exchange(fd_, -1); }
    // Closes what is held and holds `fd` instead. The result of close() (its errno is
    // left in errno), 0 when nothing was held: a failed close can report a lost write.
    int reset(int fd = -1) noexcept {
        const int old = std::exchange(fd_, fd);
        return old >= 0 ? ::close(old) : 0;
    }

private:
    int fd_ = -1;
};

}  // namespace platform
