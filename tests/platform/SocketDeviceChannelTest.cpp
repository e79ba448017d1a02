// SPDX-License-Identifier: GPL-3.0-or-later
// The socket back end of the device channel against a scripted peer on a real socket.

#include "platform/SocketDeviceChannel.h"
#include "support/ScriptedPeer.h"
#include "support/TempDir.h"

#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;
using namespace testsupport;

namespace {

// Each test gets its own temporary folder and so its own socket path, which is all that the peer
// and the channel need to agree on. The folder belongs to the fixture and therefore outlives the
// peers and handles that are locals of a test.
class SocketChannelTest : public ::testing::Test {
protected:
    std::string socketPath() const { return dir.file("Vexlink0"); }
    // A peer that answers every request with `action`.
    std::unique_ptr<ScriptedPeer> peerAnswering(const PeerAction& action) const {
        // The action is captured by value: the handler runs after this call has returned, when the
        // caller's object may be gone.
        return std::make_unique<ScriptedPeer>(socketPath(), [action](const PeerRequest&) { return action; });
    }
    // The channel is a temporary that is destroyed on return, so the handle has to work without
    // the channel that opened it.
    std::unique_ptr<DeviceHandle> openHandle() const { return SocketDeviceChannel(socketPath()).open(); }
    TempDir dir;
};

}  // namespace

// No peer is started, so nothing exists at the path. The second name, at 200 characters, is longer
// than the path field of a Unix socket address on Linux (108 bytes) and must give no handle
// either, rather than a connection to a shortened path.
TEST_F(SocketChannelTest, AbsentDeviceGivesNoHandle) {
    SocketDeviceChannel channel(socketPath());
    EXPECT_EQ(channel.open(), nullptr);
    SocketDeviceChannel tooLong(std::string(200, 'x'));
    EXPECT_EQ(tooLong.open(), nullptr);
}

TEST_F(SocketChannelTest, RequestsTravelAsFramesAndRepliesComeBack) {
    // The script starts from the plain answer and changes only the bytes the test wants to
    // recognise. A read of 4 is answered with 1, 2, 3, 4, so finding 4 in the last place shows
    // that the order and the whole length arrived. The write keeps its plain answer.
    ScriptedPeer peer(socketPath(), [](const PeerRequest& r) {
        PeerAction a = ScriptedPeer::plainAnswer(r);
        if (r.op == wire::OpControl)
            a.payload = {0x5A};
        if (r.op == wire::OpRead)
            for (std::size_t i = 0; i < a.payload.size(); ++i)
                a.payload[i] = static_cast<std::uint8_t>(i + 1);
        return a;
    });
    SocketDeviceChannel channel(socketPath());
    auto handle = channel.open();
    ASSERT_NE(handle, nullptr);

    // The first and last bytes differ, so a payload that was cut short or reversed would not
    // compare equal on the peer's side.
    const std::uint8_t in[8] = {7, 0, 0, 0, 0, 0, 0, 9};
    std::uint8_t out[1] = {0};
    EXPECT_TRUE(handle->control(0x80002008u, in, 8, out, 1, 1000));
    EXPECT_EQ(out[0], 0x5A);
    const std::uint8_t data[5] = {1, 2, 3, 4, 5};
    EXPECT_TRUE(handle->write(data, 5, 1000));
    std::uint8_t buffer[4] = {};
    std::uint32_t got = 0;
    EXPECT_TRUE(handle->read(buffer, 4, 1000, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(buffer[3], 4);

    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].op, wire::OpControl);
    EXPECT_EQ(requests[0].code, 0x80002008u);
    EXPECT_EQ(requests[0].payload, std::vector<std::uint8_t>(in, in + 8));
    EXPECT_EQ(requests[1].op, wire::OpWrite);
    EXPECT_EQ(requests[1].code, 0u);
    // A write carries its bytes as payload with code 0, while the read below sends no payload and
    // gives the wanted size in the length field.
    EXPECT_EQ(requests[1].payload, std::vector<std::uint8_t>(data, data + 5));
    EXPECT_EQ(requests[2].op, wire::OpRead);
    EXPECT_EQ(requests[2].length, 4u);
    EXPECT_TRUE(requests[2].payload.empty());
    // Sequence numbers must rise within a connection; only the order is checked, not the step.
    EXPECT_LT(requests[0].seq, requests[1].seq);
    EXPECT_LT(requests[1].seq, requests[2].seq);
}

TEST_F(SocketChannelTest, ShortReadKeepsTheCallersBytes) {
    ScriptedPeer peer(socketPath(), [](const PeerRequest& r) {
        PeerAction a = ScriptedPeer::plainAnswer(r);
        if (r.op == wire::OpRead)
            a.payload = {0xAA, 0xBB};
        return a;
    });
    SocketDeviceChannel channel(socketPath());
    auto handle = channel.open();
    ASSERT_NE(handle, nullptr);
    std::uint8_t buffer[6] = {0, 0, 0, 0, 0, 0};
    // A value the reply cannot produce, so the 2 checked below must have been stored by the read.
    std::uint32_t got = 99;
    // Fewer bytes than asked is a success for a read: the count says 2, and the other four bytes
    // of the buffer keep what the caller put there. More bytes than asked is a failure, as the
    // malformed replies below show.
    ASSERT_TRUE(handle->read(buffer, 6, 1000, &got));
    EXPECT_EQ(got, 2u);
    const std::uint8_t expected[6] = {0xAA, 0xBB, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(buffer, expected, 6));
}

TEST_F(SocketChannelTest, TimedOutRequestFailsAndItsLateReplyIsDropped) {
    // The first read is answered with 0x11 bytes only once the test lets it, after the
    // client gave up at its time-out of 100 ms. The next read must get its own answer
    // (0x22), not the late one.
    std::promise<void> lateReplyAllowed;
    // Shared because the handler holds a copy of it and is itself copied into the peer; a plain
    // future can only be moved.
    std::shared_future<void> allowed = lateReplyAllowed.get_future().share();
    ScriptedPeer peer(socketPath(), [allowed](const PeerRequest& r) {
        PeerAction a = ScriptedPeer::plainAnswer(r);
        // Picks out the first request of the connection, whose sequence number is 1. The handler
        // blocks here while the test thread goes on to its time-out.
        if (r.op == wire::OpRead && r.seq == 1) {
            allowed.wait();
            a.payload.assign(r.length, 0x11);
        } else if (r.op == wire::OpRead) {
            a.payload.assign(r.length, 0x22);
        }
        return a;
    });
    SocketDeviceChannel channel(socketPath());
    auto handle = channel.open();
    std::uint8_t buffer[8] = {};
    // A missing handle is only noted here and asserted after the promise is kept. An assertion at
    // this point would leave the test at once, with a handler possibly still waiting.
    const bool lateRead = handle && handle->read(buffer, 8, 100);
    // Only now may the reply come: the read above cannot have waited for it.
    lateReplyAllowed.set_value();
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(lateRead);
    EXPECT_EQ(handle->lastFailure(), LinkFailure::TimedOut);

    // The reply to request 1 may now be first in the socket. The read has to discard it and go on
    // waiting for the reply to its own request, and the success then clears the earlier TimedOut.
    EXPECT_TRUE(handle->read(buffer, 8, 2000));
    EXPECT_EQ(handle->lastFailure(), LinkFailure::None);
    EXPECT_EQ(buffer[0], 0x22);
    EXPECT_EQ(buffer[7], 0x22);
}

TEST_F(SocketChannelTest, MalformedRepliesFailTheRequestAndSayWhy) {
    struct Case {
        const char* what;
        std::uint8_t op;
        PeerAction action;
        LinkFailure cause;
    };
    // A control reply must hold exactly the one output byte asked for and a write reply none, but
    // for a read only more than the 8 requested is wrong. The two Refused cases carry payloads of
    // the right size, so the non-zero status alone makes them fail.
    const std::vector<Case> cases = {
        {"control with three output bytes", wire::OpControl, PeerAction{0, {1, 2, 3}}, LinkFailure::ShortReply},
        {"control with no output byte", wire::OpControl, PeerAction{0, {}}, LinkFailure::ShortReply},
        {"write answered with data", wire::OpWrite, PeerAction{0, {1}}, LinkFailure::ShortReply},
        {"read answered with more than asked", wire::OpRead, PeerAction{0, std::vector<std::uint8_t>(9, 1)},
         LinkFailure::ShortReply},
        {"failure status", wire::OpRead, PeerAction{1, std::vector<std::uint8_t>(8, 1)}, LinkFailure::Refused},
        {"failure status on control", wire::OpControl, PeerAction{2, {0}}, LinkFailure::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own peer and connection, so the failure of one cannot colour the next.
        // Both are destroyed at the end of the pass, the handle first, before the next peer takes
        // the same path.
        auto peer = peerAnswering(c.action);
        auto handle = openHandle();
        ASSERT_NE(handle, nullptr);
        std::uint8_t buffer[8] = {};
        std::uint8_t out[1] = {};
        const std::uint8_t zeros[8] = {};
        bool ok = c.op == wire::OpControl ? handle->control(0x80002000u, zeros, 8, out, 1, 1000)
                  : c.op == wire::OpWrite ? handle->write(zeros, 8, 1000)
                                          : handle->read(buffer, 8, 1000);
        EXPECT_FALSE(ok);
        EXPECT_EQ(handle->lastFailure(), c.cause);
    }
}

TEST_F(SocketChannelTest, PeerThatClosesOrSendsGarbageNeverHangs) {
    struct Case {
        const char* what;
        PeerAction action;
        LinkFailure cause;
    };
    PeerAction cut{0, std::vector<std::uint8_t>(64, 7)};
    // The reply is otherwise valid for a read of 64, so the closed connection is the only cause of
    // the failure.
    cut.cutAfterBytes = 20;  // header and part of the payload, then the peer closes
    PeerAction closes;
    closes.noReply = true;
    closes.closeAfter = true;
    PeerAction huge{0, {}};
    // The expected cause is ShortReply and not TimedOut: the length has to be rejected as soon as
    // it is seen, without waiting for bytes or making room for them.
    huge.lengthOverride = 0xFFFFFFF0;  // announces far more than any frame may hold
    PeerAction lying{0, std::vector<std::uint8_t>(10, 1)};
    // 64 is exactly what the read asks for, so the length itself is acceptable. Ten bytes come, 54
    // stay missing, and only the time-out can end the wait.
    lying.lengthOverride = 64;  // announces more than it sends, then stays silent
    const std::vector<Case> cases = {
        {"closes in the middle of a reply", cut, LinkFailure::DeviceGone},
        {"closes without replying", closes, LinkFailure::DeviceGone},
        {"announces an absurd length", huge, LinkFailure::ShortReply},
        {"announces more than it sends", lying, LinkFailure::TimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto peer = peerAnswering(c.action);
        auto handle = openHandle();
        ASSERT_NE(handle, nullptr);
        std::uint8_t buffer[64] = {};
        // The peer keeps the connection (or has closed it) and sends nothing more: the read
        // returns at its time-out at the latest; a hang would stop the test here.
        EXPECT_FALSE(handle->read(buffer, 64, 300));
        EXPECT_EQ(handle->lastFailure(), c.cause);
    }
}

TEST_F(SocketChannelTest, EachOpenIsOneConnection) {
    ScriptedPeer peer(socketPath(), ScriptedPeer::plainAnswer);
    SocketDeviceChannel channel(socketPath());
    auto first = channel.open();
    // Opened while the first handle is still held, so both connections are alive together and each
    // must serve its own request.
    auto second = channel.open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::uint8_t zeros[8] = {};
    std::uint8_t out[1];
    EXPECT_TRUE(first->control(0x80002000u, zeros, 8, out, 1, 1000));
    EXPECT_TRUE(second->control(0x80002000u, zeros, 8, out, 1, 1000));
    auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].connection, requests[1].connection);
}
