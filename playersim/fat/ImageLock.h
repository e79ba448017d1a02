// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lock a player holds on an image file for as long as it has the file open, so that
// a second player on the same folder refuses to start instead of writing over the first.
//
// It is an open-file-description lock (fcntl F_OFD_SETLK, a write lock on the whole
// file): it belongs to the open file, not to the process, so two opens of one image
// conflict even within one process. It leaves flock() locks alone, which lets mtools
// (which takes those) read and change an image beside a running player.

#include <string>

namespace playersim {

class ImageLock {
public:
    ImageLock() = default;
    // Releases the lock; the descriptor it was taken on must still be open.
    ~ImageLock();
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;
    ImageLock(ImageLock&& other) noexcept;
    ImageLock& operator=(ImageLock&& other) noexcept;

    // Locks the file open at `fd` (named `path` in messages) without waiting. When
    // another open holds it: false, with `error` saying so and, where it can be found,
    // which process holds it.
    static bool acquire(int fd, const std::string& path, ImageLock& out, std::string* error);

    bool held() const { return fd_ >= 0; }

private:
    void release();

    int fd_ = -1;  // not owned: the descriptor the lock was taken on
};

}  // namespace playersim
