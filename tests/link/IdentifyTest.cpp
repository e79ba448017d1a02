// SPDX-License-Identifier: GPL-3.0-or-later
// The identify: its exchange, its result and the device left closed on every path.

#include "LinkTestPeer.h"
#include "link/Identify.h"

#include <gtest/gtest.h>

using namespace playerlink;

// Runs the exchange once for each presence value. The counter stands in for arming the poll and
// must stay at 0, since a successful identify has nothing to recover from.
TEST(Identify, ReturnsThePresenceByteAndClosesTheDevice) {
    for (unsigned char presence : {1, 2, 3}) {
        linktest::LinkPeer player(presence);
        int arms = 0;
        PlayerLink link(player.channel, [&] { ++arms; });
        EXPECT_EQ(B_Invoke(link), presence);
        EXPECT_FALSE(link.deviceOpen());
        EXPECT_EQ(arms, 0);
        EXPECT_EQ(player.channel.briefs(),
                  (std::vector<std::string>{"open", "start", "write 64", "read 64", "end", "close"}));
        // Event 2 is the write, after open and start; its first six bytes are the identify
        // command.
        const auto& packet = player.channel.events[2].bytes;
        EXPECT_EQ(std::vector<std::uint8_t>(packet.begin(), packet.begin() + 6),
                  (std::vector<std::uint8_t>{'#', 0, 3, ':', 'I', '.'}));
    }
}

TEST(Identify, EveryFailingStepGivesFFArmsThePollAndClosesTheDevice) {
    // Requests in order: 1 start, 2 write, 3 read, 4 end.
    for (int failing = 1; failing <= 4; ++failing) {
        SCOPED_TRACE(failing);
        linktest::LinkPeer player(3);
        player.failAt = failing;
        int arms = 0;
        PlayerLink link(player.channel, [&] { ++arms; });
        EXPECT_EQ(B_Invoke(link), IdentifyFailed);
        EXPECT_FALSE(link.deviceOpen());
        EXPECT_EQ(arms, 1);
        EXPECT_EQ(player.channel.events.back().kind, testsupport::ChannelEvent::Close);
    }
}

TEST(Identify, AbsentPlayerGivesFFAndArmsThePoll) {
    testsupport::TempDir dir;
    // Nothing listens at this path, so the device cannot be opened at all; the poll must still be
    // armed exactly once.
    platform::SocketDeviceChannel absent(dir.file("Vexlink0"));
    int arms = 0;
    PlayerLink link(absent, [&] { ++arms; });
    EXPECT_EQ(B_Invoke(link), IdentifyFailed);
    EXPECT_EQ(arms, 1);
    EXPECT_FALSE(link.deviceOpen());
}

TEST(Identify, OpenDeviceIsReusedAndStillClosedAfterwards) {
    linktest::LinkPeer player(1);
    PlayerLink link(player.channel, [] {});
    ASSERT_EQ(link.OpenDevice(), 1);
    EXPECT_EQ(B_Invoke(link), 1);
    // One open in total shows that the identify took over the handle opened above; it closes that
    // handle all the same, so a caller must reopen the device afterwards.
    EXPECT_EQ(player.channel.opens, 1);
    EXPECT_FALSE(link.deviceOpen());
}
