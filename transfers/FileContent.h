// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of a PC file held in memory for its data phase. The memory is taken straight
// from the system (platform::PageMemory) and not filled before the file's bytes go in.

#include "platform/PageMemory.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace transfers {

class FileContent {
public:
    FileContent() = default;
    // Room for `capacity` bytes, none of them filled yet; no room when the memory cannot be had.
    explicit FileContent(std::size_t capacity) : memory_(capacity) {}
    FileContent(FileContent&& other) noexcept
        : memory_(std::move(other.memory_)), size_(std::exchange(other.size_, 0)) {}
    FileContent& operator=(FileContent&& other) noexcept {
        memory_ = std::move(other.memory_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t capacity() const { return memory_.size(); }
    std::size_t size() const { return size_; }
    const std::uint8_t* data() const { return start(); }
    std::span<const std::uint8_t> bytes() const { return {start(), size_}; }
    const std::uint8_t* begin() const { return start(); }
    const std::uint8_t* end() const { return start() + size_; }

    // Where the next bytes go, and the room left there.
    std::uint8_t* tail() { return start() + size_; }
    std::size_t room() const { return capacity() - size_; }
    // `count` bytes were put at tail().
    void grow(std::size_t count) { size_ += count <= room() ? count : room(); }
    // The bytes put so far, for a reader that mends a few of them once they are in.
    std::span<std::uint8_t> filled() { return {start(), size_}; }

private:
    std::uint8_t* start() const { return static_cast<std::uint8_t*>(memory_.data()); }

    platform::PageMemory memory_;
    std::size_t size_ = 0;
};

}  // namespace transfers
