#include "transfers/FileContent.h"

#include <sys/mman.h>

#include <utility>

namespace transfers {

namespace {
// Buffers from this size on are worth huge pages (the size of one on x86-64 and arm64).
constexpr std::size_t HugePageBytes = 2u << 20;
}  // namespace

FileContent::FileContent(std::size_t capacity) {
    if (capacity == 0)
        return;
    // Anonymous memory comes zeroed by the system on first touch, but is not written
    // by us before the file's bytes are.
    const std::size_t mapped = capacity >= HugePageBytes ? (capacity + HugePageBytes - 1) / HugePageBytes * HugePageBytes
                                                         : capacity;
    void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    if (mapped >= HugePageBytes)
        ::madvise(memory, mapped, MADV_HUGEPAGE);  // only advice: without it, ordinary pages
    bytes_ = static_cast<std::uint8_t*>(memory);
    capacity_ = capacity;
    mapped_ = mapped;
}

FileContent::~FileContent() { release(); }

FileContent::FileContent(FileContent&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, 0)),
      size_(std::exchange(other.size_, 0)) {}

FileContent& FileContent::operator=(FileContent&& other) noexcept {
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void FileContent::release() {
    if (bytes_)
        ::munmap(bytes_, mapped_);
    bytes_ = nullptr;
    capacity_ = mapped_ = size_ = 0;
}

}  // namespace transfers
