// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/SimulatedPlayer.h"

#include <stdexcept>

namespace playersim {

namespace {

// Turns the null result and error text of Player::start into an exception, so the constructor can
// use it in its initialiser list and player_ is never null.
std::unique_ptr<Player> startOrThrow(const std::string& folder, const PlayerOptions& options, LogSink sink) {
    std::string error;
    auto player = Player::start(folder, options, std::move(sink), &error);
    if (!player)
        throw std::runtime_error("simulated player: " + error);
    return player;
}

}  // namespace

// player_ is declared before channel_ and so is built first; the channel needs the finished
// player.
SimulatedPlayer::SimulatedPlayer(const std::string& folder, const PlayerOptions& options, platform::Clock& clock,
                                 LogSink sink)
    : player_(startOrThrow(folder, options, std::move(sink))), channel_(*player_, clock) {}

PlayerOptions SimulatedPlayer::smallOptions() {
    PlayerOptions o;
    // Size, then cluster size: 512 clusters here and 128 on the card.
    o.internal = {8u * 1024u * 1024u, 16u * 1024u};
    o.card = {4u * 1024u * 1024u, 32u * 1024u};
    return o;
}

}  // namespace playersim
