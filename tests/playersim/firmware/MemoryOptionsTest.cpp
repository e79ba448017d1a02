// SPDX-License-Identifier: GPL-3.0-or-later
// The player makes no new memory the program could not use: options with other clusters
// or a larger size are refused at start, before any image is made.

#include "playersim/firmware/Player.h"
#include "playersim/firmware/SimulatedPlayer.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using playersim::PlayerOptions;

TEST(MemoryOptions, ThePlayerMakesNoMemoryTheProgramCannotUse) {
    const std::string clusters =
        "-byte clusters; a cluster is a power of two from 4K to 64K bytes (the program moves whole clusters in "
        "4096-byte blocks)";
    struct Case {
        const char* what;
        void (*change)(PlayerOptions&);
        const char* image;
        std::string reason;  // follows "cannot make <image path> with "
    };
    const std::vector<Case> cases = {
        {"internal memory of 512-byte clusters", [](PlayerOptions& o) { o.internal.clusterBytes = 512; },
         "internal.img", "512" + clusters},
        {"card of 128K clusters", [](PlayerOptions& o) { o.card.clusterBytes = 128u << 10; }, "card.img",
         "131072" + clusters},
        {"card of 5G", [](PlayerOptions& o) { o.card.sizeBytes = 5ull << 30; }, "card.img",
         "5368709120 bytes; a memory is at most 4294967295 bytes (the program reads its total and free bytes as "
         "32-bit numbers)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        PlayerOptions options = playersim::SimulatedPlayer::smallOptions();
        c.change(options);
        std::string error;
        EXPECT_FALSE(playersim::Player::start(dir.path(), options, nullptr, &error));
        EXPECT_EQ(error, "cannot make " + dir.file(c.image) + " with " + c.reason);
        EXPECT_FALSE(std::filesystem::exists(dir.file(c.image)));
    }
}
