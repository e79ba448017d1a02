// SPDX-License-Identifier: GPL-3.0-or-later
// The link poll's decisions on each tick of timer 1.

#include "LinkTestPeer.h"
#include "link/LinkPoll.h"

#include <gtest/gtest.h>

using namespace playerlink;

namespace {

// The window side of the poll: a player list whose refresh may change its length.
struct PollWindow : LinkPollView {
    int rows = 0;
    std::vector<int> selection;
    int rowsAfterRefresh = 0;
    int refreshes = 0;
    bool controlsHidden = false;
    std::vector<std::vector<int>> reselections;

    int playerListCount() override { return rows; }
    std::vector<int> playerListSelection() override { return selection; }
    void selectPlayerRows(const std::vector<int>& r) override {
        reselections.push_back(r);
        selection = r;
    }
    void deleteAllPlayerRows() override {
        rows = 0;
        selection.clear();
    }
    void refreshPlayer() override {
        ++refreshes;
        rows = rowsAfterRefresh;
        selection.clear();
        controlsHidden = false;
    }
    void hideMemoryControls() override { controlsHidden = true; }
};

class LinkPollTest : public ::testing::Test {
protected:
    linktest::LinkPeer player;
    int arms = 0;
    PlayerLink link{player.channel, [this] { ++arms; }};
    PollWindow window;
    LinkPoll poll{link, window};
};

}  // namespace

TEST_F(LinkPollTest, FirstSightRefreshesAndRestoresTheSelectionWhenTheLengthHolds) {
    window.rows = 5;
    window.selection = {1, 3};
    window.rowsAfterRefresh = 5;
    poll.OnTimer(1);
    EXPECT_EQ(poll.f_connect, 1);
    EXPECT_EQ(window.refreshes, 1);
    ASSERT_EQ(window.reselections.size(), 1u);
    EXPECT_EQ(window.reselections[0], (std::vector<int>{1, 3}));
    EXPECT_TRUE(link.deviceOpen());  // a successful tick leaves the device open

    poll.OnTimer(1);  // already connected: only the probe
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_EQ(player.channel.briefs(), (std::vector<std::string>{"open", "start", "end", "start", "end"}));
}

TEST_F(LinkPollTest, SelectionIsNotRestoredWhenTheListChangedLength) {
    window.rows = 5;
    window.selection = {4};
    window.rowsAfterRefresh = 4;
    poll.OnTimer(1);
    EXPECT_TRUE(window.reselections.empty());
    EXPECT_EQ(poll.f_connect, 1);
}

TEST_F(LinkPollTest, OtherTimersAreIgnored) {
    poll.OnTimer(2);
    EXPECT_TRUE(player.channel.events.empty());
    EXPECT_EQ(poll.f_connect, 0);
}

TEST_F(LinkPollTest, LostPlayerEmptiesTheListHidesTheMemoriesAndIsFoundAgain) {
    window.rowsAfterRefresh = 3;
    poll.OnTimer(1);
    ASSERT_EQ(poll.f_connect, 1);
    window.selection = {0, 2};

    player.failAt = player.count + 1;  // the next probe fails: cable pulled
    poll.OnTimer(1);
    EXPECT_EQ(poll.f_connect, 0);
    EXPECT_FALSE(link.deviceOpen());
    EXPECT_EQ(window.rows, 0);
    EXPECT_TRUE(window.controlsHidden);
    EXPECT_EQ(arms, 1);  // re-armed by the failed request

    poll.OnTimer(1);  // plugged back in
    EXPECT_EQ(poll.f_connect, 1);
    EXPECT_EQ(window.refreshes, 2);
    EXPECT_FALSE(window.controlsHidden);
    // The selection made before the cable was pulled comes back on the same three rows.
    ASSERT_FALSE(window.reselections.empty());
    EXPECT_EQ(window.reselections.back(), (std::vector<int>{0, 2}));
    EXPECT_EQ(window.selection, (std::vector<int>{0, 2}));
}

TEST_F(LinkPollTest, AfterALossTheSelectionIsNotRestoredWhenTheFilesChanged) {
    window.rowsAfterRefresh = 3;
    poll.OnTimer(1);
    window.selection = {2};
    player.failAt = player.count + 1;
    poll.OnTimer(1);
    window.rowsAfterRefresh = 2;  // a file went while the cable was out
    const std::size_t before = window.reselections.size();
    poll.OnTimer(1);
    EXPECT_EQ(window.reselections.size(), before);
    EXPECT_TRUE(window.selection.empty());
}

TEST(LinkPollAbsent, NoPlayerKeepsItLost) {
    testsupport::TempDir dir;
    platform::SocketDeviceChannel absent(dir.file("Vexlink0"));
    int arms = 0;
    PlayerLink link(absent, [&] { ++arms; });
    PollWindow window;
    window.rows = 2;
    LinkPoll poll(link, window);
    poll.OnTimer(1);
    EXPECT_EQ(poll.f_connect, 0);
    EXPECT_EQ(window.rows, 0);
    EXPECT_TRUE(window.controlsHidden);
    EXPECT_EQ(arms, 1);
}
