// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player link: the one handle of the player's device (`hDevice`), the memory the user
// works on (`f_internal`) and the nine primitives every other part of the program reaches
// the player through. Each returns 1 or 0, blocks until the request completes or its
// time-out expires, and arms the link poll when a request fails. Beside the 0, the link
// keeps why the request failed, for the operations to say.

#include "link/MemorySelection.h"
#include "platform/DeviceChannel.h"
#include "platform/LinkFailure.h"

#include <functional>
#include <memory>

namespace playerlink {

class PlayerLink {
public:
    // `armPoll` is called on every failed request; the main frame arms timer 1 (2000 ms).
    PlayerLink(platform::DeviceChannel& device, std::function<void()> armPoll);

    [[nodiscard]] int OpenDevice();
    int CloseDevice();  // always 1
    [[nodiscard]] int B_StartCmd();
    [[nodiscard]] int B_EndCmd();
    [[nodiscard]] int B_ExtCmd(unsigned value);
    [[nodiscard]] int B_InCmd();
    [[nodiscard]] int B_OutCmd();
    // The time-out of the bulk requests follows the memory selected when they are made.
    [[nodiscard]] int B_WriteBulk(const unsigned char* data, unsigned length);
    [[nodiscard]] int B_ReadBulk(unsigned char* buffer, unsigned length);
    // The same read, telling how many bytes the device delivered (a short read succeeds).
    [[nodiscard]] int B_ReadBulk(unsigned char* buffer, unsigned length, unsigned& delivered);

    bool deviceOpen() const { return hDevice != nullptr; }
    // Why the last primitive returned 0: what the device channel said of the failed request,
    // DeviceGone for a request on no handle or an open that found no device. None after a 1.
    // CloseDevice leaves it, so that it can still be said once the device is closed.
    platform::LinkFailure lastFailure() const { return lastFailure_; }
    // The time-out the failed request was given: how long a TimedOut one waited.
    unsigned lastFailureWaitMs() const { return lastFailureWaitMs_; }
    // Arms the link poll; for callers whose failure is not a failed request (an open).
    void ArmPoll();

    // The open device, or null when closed; there is never more than one.
    std::unique_ptr<platform::DeviceHandle> hDevice;
    // The memory the user works on (InternalMemorySelected or CardSelected), owned here so
    // that each hub, and each test, has its own.
    int f_internal = InternalMemorySelected;

private:
    int control(unsigned code, const unsigned char* in, unsigned inLength);
    int succeed();
    int fail(platform::LinkFailure why, unsigned waitMs);

    platform::DeviceChannel& device_;
    std::function<void()> armPoll_;
    platform::LinkFailure lastFailure_ = platform::LinkFailure::None;
    unsigned lastFailureWaitMs_ = 0;
};

}  // namespace playerlink
