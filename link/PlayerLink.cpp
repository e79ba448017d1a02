// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PlayerLink.h"

#include "link/ControlCodes.h"
#include "platform/ByteOrder.h"

namespace playerlink {

PlayerLink::PlayerLink(platform::DeviceChannel& device, std::function<void()> armPoll)
    : device_(device), armPoll_(std::move(armPoll)) {}

using platform::LinkFailure;

int PlayerLink::OpenDevice() {
    if (hDevice)
        return succeed();  // never a second handle
    hDevice = device_.open();
    // A failed open does not arm the poll: its callers do.
    if (!hDevice) {
        lastFailure_ = LinkFailure::DeviceGone;
        lastFailureWaitMs_ = 0;
        return 0;
    }
    return succeed();
}

int PlayerLink::CloseDevice() {
    hDevice.reset();
    return 1;
}

void PlayerLink::ArmPoll() {
    if (armPoll_)
        armPoll_();
}

int PlayerLink::succeed() {
    lastFailure_ = LinkFailure::None;
    lastFailureWaitMs_ = 0;
    return 1;
}

int PlayerLink::fail(LinkFailure why, unsigned waitMs) {
    lastFailure_ = why;
    lastFailureWaitMs_ = waitMs;
    ArmPoll();
    return 0;
}

int PlayerLink::control(unsigned code, const unsigned char* in, unsigned inLength) {
    if (!hDevice)
        return fail(LinkFailure::DeviceGone, 0);  // the request fails on the invalid handle like any other
    unsigned char out[1] = {0};                   // one output byte, not examined
    if (!hDevice->control(code, in, inLength, out, sizeof(out), ControlTimeoutMs))
        return fail(hDevice->lastFailure(), ControlTimeoutMs);
    return succeed();
}

int PlayerLink::B_StartCmd() {
    // A failed open needs no answer here: the request below fails on the closed device.
    static_cast<void>(OpenDevice());
    const unsigned char zeros[8] = {0};
    return control(IoctlStartCmd, zeros, sizeof(zeros));
}

int PlayerLink::B_EndCmd() {
    const unsigned char zeros[8] = {0};
    return control(IoctlEndCmd, zeros, sizeof(zeros));
}

int PlayerLink::B_ExtCmd(unsigned value) {
    unsigned char in[8] = {0};  // the value's low 16 bits, low byte first
    platform::storeLittleEndian16(in, value);
    return control(IoctlExtCmd, in, sizeof(in));
}

int PlayerLink::B_InCmd() { return control(IoctlInCmd, nullptr, 0); }

int PlayerLink::B_OutCmd() { return control(IoctlOutCmd, nullptr, 0); }

int PlayerLink::B_WriteBulk(const unsigned char* data, unsigned length) {
    if (!hDevice)
        return fail(LinkFailure::DeviceGone, 0);
    const unsigned timeout = f_internal == InternalMemorySelected ? InternalBulkTimeoutMs : ExternalWriteTimeoutMs;
    if (!hDevice->write(data, length, timeout))
        return fail(hDevice->lastFailure(), timeout);
    return succeed();
}

int PlayerLink::B_ReadBulk(unsigned char* buffer, unsigned length) {
    unsigned delivered = 0;
    // The count is not compared here: a short reply leaves the caller's zeros, which the
    // replies' unused padding may be. File data is read with the count (below).
    return B_ReadBulk(buffer, length, delivered);
}

int PlayerLink::B_ReadBulk(unsigned char* buffer, unsigned length, unsigned& delivered) {
    delivered = 0;
    if (!hDevice)
        return fail(LinkFailure::DeviceGone, 0);
    const unsigned timeout = f_internal == InternalMemorySelected ? InternalBulkTimeoutMs : ExternalReadTimeoutMs;
    std::uint32_t transferred = 0;
    if (!hDevice->read(buffer, length, timeout, &transferred))
        return fail(hDevice->lastFailure(), timeout);
    delivered = transferred;
    return succeed();
}

}  // namespace playerlink
