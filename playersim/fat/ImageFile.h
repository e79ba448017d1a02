#pragma once
// The image file of one volume, read and written at byte offsets. Writes go straight to
// the file (pwrite), so the image holds every change once a call returns.

#include <cstddef>
#include <cstdint>
#include <string>

namespace playersim {

class ImageFile {
public:
    ImageFile() = default;
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ImageFile(ImageFile&& other) noexcept;
    ImageFile& operator=(ImageFile&& other) noexcept;

    // Creates or truncates the file and gives it `sizeBytes` of zeros (sparse where the
    // file system allows).
    static bool create(const std::string& path, std::uint64_t sizeBytes, ImageFile& out, std::string* error);
    static bool open(const std::string& path, ImageFile& out, std::string* error);

    bool isOpen() const { return fd_ >= 0; }
    std::uint64_t size() const { return size_; }

    bool read(std::uint64_t offset, void* data, std::size_t length, std::string* error) const;
    bool write(std::uint64_t offset, const void* data, std::size_t length, std::string* error);
    // Writes `length` zero bytes.
    bool zero(std::uint64_t offset, std::uint64_t length, std::string* error);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string path_;
};

}  // namespace playersim
