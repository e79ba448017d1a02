// SPDX-License-Identifier: GPL-3.0-or-later
#ifdef _WIN32

#include "platform/PageMemory.h"

#include <windows.h>

namespace platform {

PageMemory::PageMemory(std::size_t bytes) {
    if (bytes == 0)
        return;
    // Committed pages come zeroed by the system; large pages need a privilege users rarely have.
    address_ = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    size_ = reserved_ = address_ ? bytes : 0;
}

void PageMemory::release() {
    if (address_)
        ::VirtualFree(address_, 0, MEM_RELEASE);
    address_ = nullptr;
    size_ = reserved_ = 0;
}

}  // namespace platform

#endif  // _WIN32
