#include "link/Identify.h"

#include "link/CommandPackets.h"

namespace playerlink {

namespace {
constexpr unsigned char IdentifyFailed = 0xFF;
constexpr std::size_t MemoryPresenceOffset = 4;
}  // namespace

unsigned char memoryPresenceOf(const unsigned char* reply) { return reply[MemoryPresenceOffset]; }

unsigned char B_Invoke(PlayerLink& link) {
    if (!link.OpenDevice()) {
        link.ArmPoll();
        return IdentifyFailed;
    }
    if (!link.B_StartCmd()) {  // armed the poll itself
        link.CloseDevice();
        return IdentifyFailed;
    }
    const ShortPacket packet = buildIdentify();
    unsigned char reply[ReplySize] = {0};
    if (!link.B_WriteBulk(packet.data(), ShortPacketSize) || !link.B_ReadBulk(reply, ReplySize) ||
        !link.B_EndCmd()) {
        link.CloseDevice();
        return IdentifyFailed;
    }
    link.CloseDevice();
    return memoryPresenceOf(reply);
}

}  // namespace playerlink
