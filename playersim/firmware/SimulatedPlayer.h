// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated player with its in-process channel, ready for a test:
//
//   testsupport::TempDir dir;
//   platform::VirtualClock clock;
//   playersim::SimulatedPlayer sim(dir.path(), playersim::SimulatedPlayer::smallOptions(), clock);
//   playerlink::PlayerLink link(sim.channel(), [] {});
//   sim.player().ejectCard();  sim.player().stallNextRequest();  ...
//
// Throws std::runtime_error when the images cannot be made.

#include "platform/Clock.h"
#include "playersim/firmware/InProcessChannel.h"
#include "playersim/firmware/Player.h"

#include <memory>
#include <string>

namespace playersim {

class SimulatedPlayer {
public:
    explicit SimulatedPlayer(const std::string& folder, const PlayerOptions& options = PlayerOptions{},
                             platform::Clock& clock = platform::SystemClock::instance(), LogSink sink = nullptr);

    Player& player() { return *player_; }
    platform::DeviceChannel& channel() { return channel_; }
    std::string imagePath(Memory memory) const { return player_->imagePath(memory); }

    // Memories small enough to make quickly that still keep the default cluster sizes
    // (16 KiB internal, 32 KiB card).
    static PlayerOptions smallOptions();

private:
    std::unique_ptr<Player> player_;
    InProcessChannel channel_;
};

}  // namespace playersim
