#include "playerfiles/ListingReplies.h"

namespace playerfiles {

namespace {

constexpr int CountValueOffset = 6;
constexpr int RecordCountBase = 8;
constexpr int RecordCountStep = 32;
constexpr int TotalOffset = 0;
constexpr int AvailableOffset = 4;

std::uint32_t bigEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

}  // namespace

int announcedRecordCount(const unsigned char* reply) {
    const int v = reply[CountValueOffset] << 8 | reply[CountValueOffset + 1];
    return (v - RecordCountBase) / RecordCountStep;
}

ReportedCapacity reportedCapacity(const unsigned char* reply) {
    return {bigEndian32(reply + TotalOffset), bigEndian32(reply + AvailableOffset)};
}

}  // namespace playerfiles
