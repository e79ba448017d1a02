// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PageMemory.h"

#include <sys/mman.h>

namespace platform {

namespace {
// Buffers from this size on are worth huge pages (the size of one on x86-64 and arm64).
constexpr std::size_t HugePageBytes = 2u << 20;
}  // namespace

PageMemory::PageMemory(std::size_t bytes) {
    if (bytes == 0)
        return;
    // Anonymous memory comes zeroed by the system on first touch.
    const std::size_t reserved =
        bytes >= HugePageBytes ? (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes : bytes;
    void* memory = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    if (reserved >= HugePageBytes)
        ::madvise(memory, reserved, MADV_HUGEPAGE);  // only advice: without it, ordinary pages
    address_ = memory;
    size_ = bytes;
    reserved_ = reserved;
}

void PageMemory::release() {
    if (address_)
        ::munmap(address_, reserved_);
    address_ = nullptr;
    size_ = reserved_ = 0;
}

}  // namespace platform
