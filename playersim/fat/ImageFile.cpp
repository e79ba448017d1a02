#include "playersim/fat/ImageFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace playersim {
namespace {

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

ImageFile::~ImageFile() {
    if (fd_ >= 0) ::close(fd_);
}

ImageFile::ImageFile(ImageFile&& other) noexcept
    : fd_(other.fd_), size_(other.size_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

ImageFile& ImageFile::operator=(ImageFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

bool ImageFile::create(const std::string& path, std::uint64_t sizeBytes, ImageFile& out, std::string* error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + path);
    if (::ftruncate(fd, static_cast<off_t>(sizeBytes)) != 0) {
        bool r = fail(error, "cannot size " + path);
        ::close(fd);
        return r;
    }
    ImageFile file;
    file.fd_ = fd;
    file.size_ = sizeBytes;
    file.path_ = path;
    out = std::move(file);
    return true;
}

bool ImageFile::open(const std::string& path, ImageFile& out, std::string* error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot open " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        bool r = fail(error, "cannot inspect " + path);
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = path + " is not a regular file";
        return false;
    }
    ImageFile file;
    file.fd_ = fd;
    file.size_ = static_cast<std::uint64_t>(st.st_size);
    file.path_ = path;
    out = std::move(file);
    return true;
}

bool ImageFile::read(std::uint64_t offset, void* data, std::size_t length, std::string* error) const {
    if (offset > size_ || length > size_ - offset) {
        if (error) *error = "read beyond the end of " + path_;
        return false;
    }
    auto* p = static_cast<char*>(data);
    while (length > 0) {
        ssize_t n = ::pread(fd_, p, length, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(error, "cannot read " + path_);
        }
        if (n == 0) {
            if (error) *error = "unexpected end of " + path_;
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
        if (error) *error = "write beyond the end of " + path_;
        return false;
    }
    const auto* p = static_cast<const char*>(data);
    while (length > 0) {
        ssize_t n = ::pwrite(fd_, p, length, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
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
        if (!write(offset, zeros.data(), part, error)) return false;
        offset += part;
        length -= part;
    }
    return true;
}

}  // namespace playersim
