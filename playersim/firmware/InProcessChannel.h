// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A device channel that reaches the simulated player by direct calls: no socket, no
// thread. A request the player stalls lets the clock run for the request's time-out (at
// once on a VirtualClock) and then fails, as the real channel does when a device does not
// answer. Each failure names its cause as the socket channel finds it: a stall runs out
// (TimedOut), the player's refusal (Refused), a handle the cable pull ended (DeviceGone).

#include "platform/Clock.h"
#include "platform/DeviceChannel.h"
#include "playersim/firmware/Player.h"

namespace playersim {

class InProcessChannel final : public platform::DeviceChannel {
public:
    InProcessChannel(Player& player, platform::Clock& clock) : player_(player), clock_(clock) {}
    // Null while the cable is pulled. The handle must not outlive the player.
    std::unique_ptr<platform::DeviceHandle> open() override;

private:
    Player& player_;
    platform::Clock& clock_;
};

}  // namespace playersim
