// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A device channel between the link and the simulated player that counts the requests
// passed on and, when armed, makes the n-th request from then on fail in one of two ways:
//
//   PulledCable    the request gets no answer until its time-out runs out, and the cable
//                  is out from then on: every later request and open fails at once until
//                  plugIn()
//   FailedRequest  the request fails at once (the player's fail-at-request fault); the
//                  requests after it are answered again
//
// Opens and closes are not requests: only control requests, bulk writes and bulk reads
// are counted, as the player counts them.

#include "platform/DeviceChannel.h"
#include "playersim/firmware/Player.h"

#include <memory>

namespace faultsweep {

enum class Fault { PulledCable, FailedRequest };

const char* faultName(Fault fault);

class FaultPlug final : public platform::DeviceChannel {
public:
    FaultPlug(platform::DeviceChannel& inner, playersim::Player& player) : inner_(inner), player_(player) {}

    std::unique_ptr<platform::DeviceHandle> open() override;

    // The `n`-th request from now (1 = the next) gets `fault`.
    void arm(unsigned n, Fault fault);
    // Plugs the cable back in and drops a fault not yet reached.
    void plugIn();

    unsigned requestsSeen() const { return seen_; }

    // Called by the handles around each request they pass on.
    void beforeRequest();
    void afterRequest();

private:
    platform::DeviceChannel& inner_;
    playersim::Player& player_;
    unsigned seen_ = 0;
    unsigned faultAt_ = 0;  // 0: none armed
    Fault fault_ = Fault::PulledCable;
    bool pullAfterThisRequest_ = false;
};

}  // namespace faultsweep
