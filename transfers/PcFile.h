#pragma once
// A PC file held open by its descriptor for the length of one transfer step, closed when
// the object goes. Reads run to the requested count or the end of the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace transfers {

class PcFile {
public:
    PcFile() = default;
    explicit PcFile(int fd) : fd_(fd) {}
    ~PcFile() { close(); }
    PcFile(PcFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    PcFile& operator=(PcFile&& other) noexcept;
    PcFile(const PcFile&) = delete;
    PcFile& operator=(const PcFile&) = delete;

    // Opens an existing file for reading; not open when that fails.
    static PcFile openForReading(const std::string& path);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void close();

    // Size in bytes, or -1.
    std::int64_t size() const;
    // Up to `count` bytes from `offset`; fewer at the end of the file or on an error.
    std::vector<std::uint8_t> readAt(std::uint64_t offset, std::size_t count) const;
    // The same bytes read straight into `out`; the number read.
    std::size_t readInto(std::uint64_t offset, std::uint8_t* out, std::size_t count) const;
    // Writes all bytes; false on any error.
    bool writeAll(const std::uint8_t* data, std::size_t count) const;

private:
    int fd_ = -1;
};

}  // namespace transfers
