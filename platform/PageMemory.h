// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory taken straight from the system for a large buffer: not filled by us before use,
// and given back whole. A large one asks for huge pages where the system has them, so
// that taking and giving it back costs a few page faults rather than one per 4 KiB.

#include <cstddef>
#include <utility>

namespace platform {

class PageMemory {
public:
    PageMemory() = default;
    // Room for `bytes` bytes; none when the memory cannot be had.
    explicit PageMemory(std::size_t bytes);
    ~PageMemory() { release(); }
    PageMemory(PageMemory&& other) noexcept
        : address_(std::exchange(other.address_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          reserved_(std::exchange(other.reserved_, 0)) {}
    PageMemory& operator=(PageMemory&& other) noexcept {
        if (this != &other) {
            release();
            address_ = std::exchange(other.address_, nullptr);
            size_ = std::exchange(other.size_, 0);
            reserved_ = std::exchange(other.reserved_, 0);
        }
        return *this;
    }
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;

    void* data() const { return address_; }
    // The bytes asked for; 0 when there is no memory.
    std::size_t size() const { return size_; }
    explicit operator bool() const { return address_ != nullptr; }

private:
    void release();

    void* address_ = nullptr;
    std::size_t size_ = 0;
    std::size_t reserved_ = 0;  // what the system gave, at least the bytes asked for
};

}  // namespace platform
