// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/ListingReplies.h"

#include "link/PacketLayout.h"
#include "platform/ByteOrder.h"

namespace playerfiles {

namespace replies = playerlink::replies;

// Decodes big-endian fields at fixed offsets in the listing replies, keeping no state. The record
// count is worked out in int, so a V of 4 gives -4 / 32 = 0 instead of wrapping, and a V of 72
// gives 2.
int announcedRecordCount(const unsigned char* reply) {
    // (V - 8) / 32, divided as signed integers: V below 8 gives 0.
    const int v = platform::loadBigEndian16(reply + replies::RecordSpanAt);
    return (v - static_cast<int>(replies::RecordSpanBase)) / static_cast<int>(replies::RecordSpanPerRecord);
}

ReportedCapacity reportedCapacity(const unsigned char* reply) {
    return {platform::loadBigEndian32(reply + replies::TotalBytesAt),
            platform::loadBigEndian32(reply + replies::FreeBytesAt)};
}

}  // namespace playerfiles
