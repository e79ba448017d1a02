// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image file of one volume, read and written at byte offsets. Writes go straight to
// the file (pwrite), so the image holds every change once a call returns. The file is
// locked for as long as it is open (ImageLock.h): a second open of it is refused.

#include "platform/UniqueFd.h"
#include "playersim/fat/ImageLock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace playersim {

using platform::UniqueFd;

class ImageFile {
public:
    ImageFile() = default;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ImageFile(ImageFile&& other) noexcept = default;
    ImageFile& operator=(ImageFile&& other) noexcept;

    // Creates the file, or empties one that exists, and gives it `sizeBytes` of zeros
    // (sparse where the file system allows). A file locked by another open is left as it
    // is and refused.
    static bool create(const std::string& path, std::uint64_t sizeBytes, ImageFile& out, std::string* error);
    // Opens an existing regular file; refused when another open holds its lock.
    static bool open(const std::string& path, ImageFile& out, std::string* error);

    bool isOpen() const { return fd_.valid(); }
    std::uint64_t size() const { return size_; }

    bool read(std::uint64_t offset, void* data, std::size_t length, std::string* error) const;
    bool write(std::uint64_t offset, const void* data, std::size_t length, std::string* error);
    // Writes `length` zero bytes.
    bool zero(std::uint64_t offset, std::uint64_t length, std::string* error);

    // Writes that reached an image in this process so far, over every image: each write()
    // and each 64 KiB piece of a zero() counts once.
    static std::uint64_t writesMade();
    // Lets `writes` more writes reach their images and drops every later one, reporting it
    // done: the images then stay as a process killed at that write leaves them, while the
    // caller goes on as if nothing happened. nullopt lets every write through again. The
    // tests use it to cut a change short at each of its writes in turn.
    static void dropWritesAfter(std::optional<std::uint64_t> writes);

private:
    // Opens `path` with `flags` and locks it.
    static bool openLocked(const std::string& path, int flags, ImageFile& out, std::string* error);

    UniqueFd fd_;
    ImageLock lock_;  // declared after fd_, so it is released before the descriptor closes
    std::uint64_t size_ = 0;
    std::string path_;
};

}  // namespace playersim
