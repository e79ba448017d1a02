// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two 64-byte replies of a listing, decoded: the Directory reply announces how many
// directory records follow; the Finish reply carries the memory's capacity.

#include <cstdint>

namespace playerfiles {

// The number of records the Directory reply announces: (V - 8) / 32 with V the
// big-endian 16-bit value at bytes 6 and 7, divided as signed integers (V below 8 gives 0).
int announcedRecordCount(const unsigned char* reply);

// The Finish reply: total bytes big-endian at 0, free bytes big-endian at 4.
struct ReportedCapacity {
    std::uint32_t total = 0;
    std::uint32_t available = 0;
};
ReportedCapacity reportedCapacity(const unsigned char* reply);

}  // namespace playerfiles
