// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/Identify.h"

#include "link/CommandPackets.h"
#include "platform/ScopeExit.h"

namespace playerlink {

unsigned char memoryPresenceOf(const unsigned char* reply) { return reply[replies::PresenceMaskAt]; }

unsigned char B_Invoke(PlayerLink& link) {
    if (!link.OpenDevice()) {
        // OpenDevice does not arm the poll when it fails, unlike the other primitives.
        link.ArmPoll();
        return IdentifyFailed;
    }
    // Set up only after a successful open, so each return below closes the device.
    const platform::ScopeExit closeDevice([&link] { link.CloseDevice(); });
    if (!link.B_StartCmd())  // armed the poll itself
        return IdentifyFailed;
    const ShortPacket packet = buildIdentify();
    unsigned char reply[ReplySize] = {0};
    // The first failure skips the remaining steps, and the failing call has already armed the
    // poll.
    if (!link.B_WriteBulk(packet.data(), ShortPacketSize) || !link.B_ReadBulk(reply, ReplySize) || !link.B_EndCmd())
        return IdentifyFailed;
    return memoryPresenceOf(reply);
}

}  // namespace playerlink
