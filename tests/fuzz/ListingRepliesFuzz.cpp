// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes a 64-byte reply as each reply of the identify and listing exchanges: the Identify
// reply's memory presence byte, the Directory reply's record count, and the Finish reply's
// capacity with the three status texts made from it.

#include "FuzzInput.h"
#include "link/CommandPackets.h"
#include "link/Identify.h"
#include "playerfiles/ListingReplies.h"
#include "playerfiles/RefreshRoot.h"

namespace {

// A 16-bit count value gives at most (65535 - 8) / 32 records.
constexpr int MostAnnouncedRecords = (0xFFFF - 8) / 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace playerfiles;
    const std::vector<unsigned char> reply = fuzzinput::fixedBuffer(data, size, playerlink::ReplySize);

    static_cast<void>(playerlink::memoryPresenceOf(reply.data()));

    const int count = announcedRecordCount(reply.data());
    fuzzinput::require(count >= 0 && count <= MostAnnouncedRecords, "the record count fits 16 bits");

    const ReportedCapacity capacity = reportedCapacity(reply.data());
    for (const std::string& text : capacityTexts(capacity.total, capacity.available))
        fuzzinput::require(text.ends_with("MB"), "a capacity text is whole");
    return 0;
}
