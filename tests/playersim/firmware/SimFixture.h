// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated player on small memories in a fresh folder, reached through the link
// primitives over the in-process channel on a virtual clock.

#include "PlayerExchanges.h"
#include "link/PlayerLink.h"
#include "platform/Clock.h"
#include "playersim/firmware/SimulatedPlayer.h"
#include "support/FatImageTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace simtest {

using testsupport::fsckImage;
using testsupport::FsckReport;
using testsupport::mcopyIn;
using testsupport::mcopyOut;
using testsupport::mdirNames;

class SimFixture : public ::testing::Test {
protected:
    void SetUp() override { start(playersim::SimulatedPlayer::smallOptions()); }

    // (Re)starts the player on the folder's images.
    void start(const playersim::PlayerOptions& options) {
        stopPlayer();
        sim = std::make_unique<playersim::SimulatedPlayer>(dir.path(), options, clock);
        link = std::make_unique<playerlink::PlayerLink>(sim->channel(), [this] { ++pollArms; });
    }

    // Closes the images, so that the outside tools may change them before a new start.
    void stopPlayer() {
        link.reset();
        sim.reset();
    }

    playersim::Player& player() { return sim->player(); }
    std::string image(Memory memory) const { return sim->imagePath(memory); }
    playersim::FatVolume& volume(Memory memory) { return *player().volume(memory); }

    // Sends a file and expects it to arrive.
    void send(Memory memory, const std::string& name, const Bytes& data) {
        ASSERT_TRUE(sendFile(*link, memory, NewFile{name}, data)) << name;
    }

    testsupport::TempDir dir;
    platform::VirtualClock clock;
    std::unique_ptr<playersim::SimulatedPlayer> sim;
    std::unique_ptr<playerlink::PlayerLink> link;
    int pollArms = 0;
};

}  // namespace simtest
