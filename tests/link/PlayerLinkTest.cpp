// SPDX-License-Identifier: GPL-3.0-or-later
// The nine primitives against a scripted player on a real socket.

#include "LinkTestPeer.h"
#include "link/ControlCodes.h"
#include "link/MemorySelection.h"
#include "link/PlayerLink.h"

#include <gtest/gtest.h>

using namespace playerlink;
using testsupport::ChannelEvent;

namespace {

// Joins a PlayerLink to the scripted player through a recording channel. A test can look at both
// ends: player.peer holds the requests as they arrived, player.channel the calls with their
// time-outs, and `arms` counts how often the link asked for the poll. The player is declared
// before the link because the link is built on its channel.
class PlayerLinkTest : public ::testing::Test {
protected:
    linktest::LinkPeer player;
    int arms = 0;
    PlayerLink link{player.channel, [this] { ++arms; }};
};

}  // namespace

TEST_F(PlayerLinkTest, ControlRequestsCarryTheirCodesInputAndTimeOut) {
    ASSERT_EQ(link.B_StartCmd(), 1);  // opens the device itself
    ASSERT_EQ(link.B_ExtCmd(0x1234), 1);
    ASSERT_EQ(link.B_InCmd(), 1);
    ASSERT_EQ(link.B_OutCmd(), 1);
    ASSERT_EQ(link.B_EndCmd(), 1);
    EXPECT_EQ(arms, 0);

    auto requests = player.peer.requests();
    ASSERT_EQ(requests.size(), 5u);
    // Start and end carry eight zero bytes, while the in and out commands carry no input at all;
    // the two are not interchangeable in the comparison below.
    const std::vector<std::uint8_t> zeros(8, 0);
    // The argument travels low byte first and is padded to eight bytes: 0x1234 becomes 0x34, 0x12
    // and six zeros.
    const std::vector<std::uint8_t> ext = {0x34, 0x12, 0, 0, 0, 0, 0, 0};
    struct Expect {
        std::uint32_t code;
        std::vector<std::uint8_t> input;
    } expected[] = {
        {0x80002000u, zeros}, {0x80002008u, ext}, {0x8000200Cu, {}}, {0x80002010u, {}}, {0x80002004u, zeros}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(requests[i].op, platform::wire::OpControl);
        EXPECT_EQ(requests[i].code, expected[i].code);
        EXPECT_EQ(requests[i].payload, expected[i].input);
    }
    // The opening is recorded among the events too, so only those of kind Control are checked for
    // the 10000 ms.
    for (const ChannelEvent& e : player.channel.events) {
        if (e.kind == ChannelEvent::Control) {
            EXPECT_EQ(e.timeoutMs, 10000u);
        }
    }
}

TEST_F(PlayerLinkTest, BulkTimeOutsFollowTheMemorySelectionAtEachCall) {
    unsigned char buffer[64] = {};
    ASSERT_EQ(link.OpenDevice(), 1);
    struct Case {
        int internal;
        // The third row repeats the first, so a time-out remembered from the card case would be
        // noticed.
        std::uint32_t writeTimeout, readTimeout;
    } cases[] = {{1, 5000, 5000}, {0, 20000, 30000}, {1, 5000, 5000}};
    for (const Case& c : cases) {
        // Changed while the device stays open: the link has to read the selection at each
        // transfer, not when opening.
        link.f_internal = c.internal;
        // Drops the events of the opening or the previous round, so that index 0 is the write and
        // index 1 the read.
        player.channel.clear();
        ASSERT_EQ(link.B_WriteBulk(buffer, 64), 1);
        ASSERT_EQ(link.B_ReadBulk(buffer, 64), 1);
        ASSERT_EQ(player.channel.events.size(), 2u);
        EXPECT_EQ(player.channel.events[0].timeoutMs, c.writeTimeout);
        EXPECT_EQ(player.channel.events[1].timeoutMs, c.readTimeout);
    }
}

TEST_F(PlayerLinkTest, BulkDataTravelsUnchanged) {
    unsigned char data[100];
    // The values wrap at 256, for example i = 86 gives 258 and is stored as 2, so the data covers
    // high bytes as well as low ones.
    for (int i = 0; i < 100; ++i)
        data[i] = static_cast<unsigned char>(i * 3);
    ASSERT_EQ(link.OpenDevice(), 1);
    ASSERT_EQ(link.B_WriteBulk(data, 100), 1);
    auto requests = player.peer.requests();
    // Opening sends the player no request, so the write is the only one it has seen.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].payload, std::vector<std::uint8_t>(data, data + 100));
}

TEST_F(PlayerLinkTest, OpenTwiceKeepsOneHandleAndCloseTwiceIsHarmless) {
    EXPECT_EQ(link.OpenDevice(), 1);
    EXPECT_EQ(link.OpenDevice(), 1);
    EXPECT_EQ(link.B_StartCmd(), 1);
    EXPECT_EQ(player.channel.opens, 1);
    EXPECT_EQ(link.CloseDevice(), 1);
    EXPECT_FALSE(link.deviceOpen());
    EXPECT_EQ(link.CloseDevice(), 1);
    EXPECT_FALSE(link.deviceOpen());
    EXPECT_EQ(arms, 0);
}

TEST_F(PlayerLinkTest, FailedRequestArmsThePoll) {
    // The start is request 1 and succeeds; the read is request 2 and fails.
    player.failAt = 2;
    unsigned char buffer[64] = {};
    EXPECT_EQ(link.B_StartCmd(), 1);
    EXPECT_EQ(link.B_ReadBulk(buffer, 64), 0);
    EXPECT_EQ(arms, 1);
    EXPECT_EQ(link.B_EndCmd(), 1);
    // Still 1: the request that succeeded after the failure neither arms the poll again nor resets
    // anything.
    EXPECT_EQ(arms, 1);
}

TEST(PlayerLinkAbsent, NoPlayerMeansOpenFailsWithoutArmingAndStartCmdFailsAndArms) {
    testsupport::TempDir dir;
    platform::SocketDeviceChannel absent(dir.file("Vexlink0"));
    int arms = 0;
    PlayerLink link(absent, [&] { ++arms; });
    EXPECT_EQ(link.OpenDevice(), 0);
    EXPECT_FALSE(link.deviceOpen());
    EXPECT_EQ(arms, 0);  // a failed open leaves the poll to its caller
    EXPECT_EQ(link.B_StartCmd(), 0);
    EXPECT_EQ(arms, 1);
    unsigned char buffer[8] = {};
    // A braced list is evaluated from left to right, and each of these six calls must fail on its
    // own and arm once; with the failed start above that makes 7.
    for (int r : {link.B_EndCmd(), link.B_ExtCmd(0), link.B_InCmd(), link.B_OutCmd(), link.B_WriteBulk(buffer, 8),
                  link.B_ReadBulk(buffer, 8)})
        EXPECT_EQ(r, 0);
    EXPECT_EQ(arms, 7);
}

TEST_F(PlayerLinkTest, UnansweredRequestFailsAtItsTimeOutAndTheNextOneIsInStep) {
    // The link hands the channel 5000 ms; this checks that a real wait ends there by
    // giving the handle a short time-out directly and that the late answer is dropped.
    player.silentAt = 2;
    ASSERT_EQ(link.B_StartCmd(), 1);
    unsigned char buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // Goes to the handle directly to choose 150 ms; B_ReadBulk would wait for the link's own 5000
    // ms.
    EXPECT_FALSE(link.hDevice->read(buffer, 64, 150));
    // Changing the presence byte marks the next reply: a 1 in byte 4 can only belong to the new
    // request, as an answer to the earlier read would have carried 3. The buffer is cleared as
    // well, so old content cannot pass for a reply.
    player.presence = 1;
    std::fill(std::begin(buffer), std::end(buffer), 0);
    EXPECT_EQ(link.B_ReadBulk(buffer, 64), 1);
    EXPECT_EQ(buffer[4], 1);
}
