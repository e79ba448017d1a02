#pragma once
// The bytes of a PC file held in memory for its data phase. The memory is taken straight
// from the system and not filled before the file's bytes go in; a large buffer asks for
// huge pages, so that taking and giving back its memory costs a few page faults rather
// than one per 4 KiB.

#include <cstddef>
#include <cstdint>
#include <span>

namespace transfers {

class FileContent {
public:
    FileContent() = default;
    // Room for `capacity` bytes, none of them filled yet; no room when the memory cannot be had.
    explicit FileContent(std::size_t capacity);
    ~FileContent();
    FileContent(FileContent&& other) noexcept;
    FileContent& operator=(FileContent&& other) noexcept;
    FileContent(const FileContent&) = delete;
    FileContent& operator=(const FileContent&) = delete;

    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return size_; }
    const std::uint8_t* data() const { return bytes_; }
    std::span<const std::uint8_t> bytes() const { return {bytes_, size_}; }
    const std::uint8_t* begin() const { return bytes_; }
    const std::uint8_t* end() const { return bytes_ + size_; }

    // Where the next bytes go, and the room left there.
    std::uint8_t* tail() { return bytes_ + size_; }
    std::size_t room() const { return capacity_ - size_; }
    // `count` bytes were put at tail().
    void grow(std::size_t count) { size_ += count <= room() ? count : room(); }

private:
    void release();

    std::uint8_t* bytes_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t mapped_ = 0;
    std::size_t size_ = 0;
};

}  // namespace transfers
