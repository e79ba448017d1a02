// SPDX-License-Identifier: GPL-3.0-or-later
// Why a primitive returned 0: the cause the link keeps beside the result, against a
// scripted player on a real socket and against the simulated player on a virtual clock.

#include "link/ControlCodes.h"
#include "link/MemorySelection.h"
#include "link/PlayerLink.h"
#include "platform/Clock.h"
#include "platform/SocketDeviceChannel.h"
#include "playersim/firmware/SimulatedPlayer.h"
#include "support/ScriptedPeer.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace playerlink;
using platform::LinkFailure;
using testsupport::PeerAction;
using testsupport::PeerRequest;
using testsupport::ScriptedPeer;

namespace {

using Primitive = std::function<int(PlayerLink&)>;

// These wrappers give the link's primitives one signature, so a table can name the request to try
// and one loop can run it. They pass on the primitive's own result, 1 or 0, without touching the
// link's last cause.
int extCmd(PlayerLink& link) { return link.B_ExtCmd(0); }
int inCmd(PlayerLink& link) { return link.B_InCmd(); }
int endCmd(PlayerLink& link) { return link.B_EndCmd(); }
int writeBulk(PlayerLink& link) {
    const unsigned char data[64] = {};
    return link.B_WriteBulk(data, sizeof(data));
}
// Asks for exactly 64 bytes. The scripted case that answers with 65 is therefore one byte too
// long, and the read returns 0 instead of a cut-down success.
int readBulk(PlayerLink& link) {
    unsigned char buffer[64] = {};
    return link.B_ReadBulk(buffer, sizeof(buffer));
}

}  // namespace

// The second request (after the B_StartCmd that opens the device) is answered as each case
// says; the third, B_EndCmd, is answered plainly and shows whether the stream stayed in step.
TEST(LinkFailure, EachCauseTheSocketChannelSeesIsKeptBesideTheZero) {
    // One scripted reply and what must follow from it. answerSecond edits the plain answer in
    // place, so an empty function leaves an ordinary success.
    struct Case {
        const char* what;
        std::function<void(PeerAction&)> answerSecond;
        Primitive second;
        int result;
        LinkFailure cause;
        LinkFailure causeOfTheNext;  // of the B_EndCmd after it
    };
    // A wrong answer that still arrives as a whole frame spoils just its own request: three bytes
    // for a control request give ShortReply, and the next request succeeds. After a close, a cut
    // reply or an impossible length there is no next frame to find, so the following request
    // reports DeviceGone.
    const Case cases[] = {
        {"answered", [](PeerAction&) {}, readBulk, 1, LinkFailure::None, LinkFailure::None},
        {"the player refuses a read", [](PeerAction& a) { a.status = 1; }, readBulk, 0, LinkFailure::Refused,
         LinkFailure::None},
        {"the player refuses a control request", [](PeerAction& a) { a.status = 1; }, extCmd, 0, LinkFailure::Refused,
         LinkFailure::None},
        {"the channel closes instead of answering",
         [](PeerAction& a) {
             a.noReply = true;
             a.closeAfter = true;
         },
         writeBulk, 0, LinkFailure::DeviceGone, LinkFailure::DeviceGone},
        {"the channel closes in the middle of the reply", [](PeerAction& a) { a.cutAfterBytes = 12; }, readBulk, 0,
         LinkFailure::DeviceGone, LinkFailure::DeviceGone},
        {"a control request answered with three bytes",
         [](PeerAction& a) {
             a.payload = {1, 2, 3};
         },
         inCmd, 0, LinkFailure::ShortReply, LinkFailure::None},
        {"a control request answered without its byte", [](PeerAction& a) { a.payload.clear(); }, extCmd, 0,
         LinkFailure::ShortReply, LinkFailure::None},
        {"a read answered with more than it asked for", [](PeerAction& a) { a.payload.resize(65, 9); }, readBulk, 0,
         LinkFailure::ShortReply, LinkFailure::None},
        {"a write answered with bytes", [](PeerAction& a) { a.payload = {1}; }, writeBulk, 0, LinkFailure::ShortReply,
         LinkFailure::None},
        {"a frame that cannot be one", [](PeerAction& a) { a.lengthOverride = 0xFFFFFFF0; }, readBulk, 0,
         LinkFailure::ShortReply, LinkFailure::DeviceGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        // The peer calls this for the requests it receives, numbered from 1: B_StartCmd is 1, the
        // request under test 2, B_EndCmd 3. An extra request before the second would move the
        // scripted answer onto the wrong one.
        ScriptedPeer peer(dir.file("Vexlink0"), [&c](const PeerRequest& r) {
            PeerAction a = ScriptedPeer::plainAnswer(r);
            if (r.seq == 2)
                c.answerSecond(a);
            return a;
        });
        platform::SocketDeviceChannel channel(dir.file("Vexlink0"));
        // Counts the calls the link makes to the function it was given.
        int arms = 0;
        PlayerLink link(channel, [&arms] { ++arms; });

        // The numbering above rests on this being the first request, so the case stops here if it
        // fails.
        ASSERT_EQ(link.B_StartCmd(), 1);
        EXPECT_EQ(link.lastFailure(), LinkFailure::None);
        EXPECT_EQ(c.second(link), c.result);
        EXPECT_EQ(link.lastFailure(), c.cause);
        // Read before B_EndCmd, so the count covers the first two requests: one call for a second
        // request that failed, none when both succeeded.
        EXPECT_EQ(arms, c.result == 0 ? 1 : 0);
        // The expected result follows from the cause: None means 1, DeviceGone means 0. After the
        // 65-byte reply B_EndCmd returns 1; after the length 0xFFFFFFF0 it returns 0.
        EXPECT_EQ(endCmd(link), c.causeOfTheNext == LinkFailure::None ? 1 : 0);
        EXPECT_EQ(link.lastFailure(), c.causeOfTheNext);
    }
}

TEST(LinkFailure, NoDeviceIsADeviceGoneForTheOpenAndEveryRequest) {
    testsupport::TempDir dir;
    // The folder is new and empty, so nothing listens at this path.
    platform::SocketDeviceChannel absent(dir.file("Vexlink0"));
    PlayerLink link(absent, [] {});
    EXPECT_EQ(link.OpenDevice(), 0);
    EXPECT_EQ(link.lastFailure(), LinkFailure::DeviceGone);
    for (const Primitive& request : std::vector<Primitive>{extCmd, inCmd, endCmd, writeBulk, readBulk}) {
        EXPECT_EQ(request(link), 0);
        EXPECT_EQ(link.lastFailure(), LinkFailure::DeviceGone);
        // With no device ever opened the wait is 0. A cable pulled from an open device differs:
        // there the link reports the time-out the request was given.
        EXPECT_EQ(link.lastFailureWaitMs(), 0u);
    }
}

// The simulated player's faults, each on the request after B_StartCmd, on the virtual clock:
// a stalled request fails once its whole time-out has passed, and the link says how long
// it waited.
TEST(LinkFailure, EachFaultOfTheSimulatedPlayerIsKeptWithTheWaitItCost) {
    // waitMs is what the link reports, clockRan what really passed on the virtual clock. They
    // agree for a stall; a pulled cable or a refusal fails at once, so clockRan is 0 while waitMs
    // still holds the time-out.
    struct Case {
        const char* what;
        std::function<void(playersim::Player&)> fault;
        int memory;
        Primitive request;
        LinkFailure cause;
        unsigned waitMs;  // the time-out the failed request was given
        std::uint32_t clockRan;
    };
    const auto stall = [](playersim::Player& p) { p.stallNextRequest(); };
    const auto pull = [](playersim::Player& p) { p.pullCable(); };
    const auto fail = [](playersim::Player& p) { p.failNthRequest(1); };
    const Case cases[] = {
        {"a stalled control request", stall, InternalMemorySelected, extCmd, LinkFailure::TimedOut, ControlTimeoutMs,
         ControlTimeoutMs},
        {"a stalled read of the internal memory", stall, InternalMemorySelected, readBulk, LinkFailure::TimedOut,
         InternalBulkTimeoutMs, InternalBulkTimeoutMs},
        {"a stalled write to the card", stall, CardSelected, writeBulk, LinkFailure::TimedOut, ExternalWriteTimeoutMs,
         ExternalWriteTimeoutMs},
        {"a stalled read of the card", stall, CardSelected, readBulk, LinkFailure::TimedOut, ExternalReadTimeoutMs,
         ExternalReadTimeoutMs},
        {"the cable pulled before a control request", pull, InternalMemorySelected, inCmd, LinkFailure::DeviceGone,
         ControlTimeoutMs, 0},
        {"the cable pulled before a write", pull, CardSelected, writeBulk, LinkFailure::DeviceGone,
         ExternalWriteTimeoutMs, 0},
        {"a request the player fails", fail, InternalMemorySelected, readBulk, LinkFailure::Refused,
         InternalBulkTimeoutMs, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        // A new clock, player and link for each case, so a pulled cable or a moved clock does not
        // carry over into the next.
        platform::VirtualClock clock;
        playersim::SimulatedPlayer sim(dir.path(), playersim::SimulatedPlayer::smallOptions(), clock);
        PlayerLink link(sim.channel(), [] {});
        // The selected memory decides the time-out of a bulk request: the same stalled read waits
        // InternalBulkTimeoutMs here or ExternalReadTimeoutMs for the card.
        link.f_internal = c.memory;
        ASSERT_EQ(link.B_StartCmd(), 1);

        // Set after B_StartCmd has succeeded; earlier, the fault would strike that request instead
        // of the one under test.
        c.fault(sim.player());
        const std::uint32_t before = clock.tickCount();
        EXPECT_EQ(c.request(link), 0);
        EXPECT_EQ(link.lastFailure(), c.cause);
        EXPECT_EQ(link.lastFailureWaitMs(), c.waitMs);
        EXPECT_EQ(clock.tickCount() - before, c.clockRan);
        // Closing the device keeps the cause for the words said after it.
        link.CloseDevice();
        EXPECT_EQ(link.lastFailure(), c.cause);
    }
}

TEST(LinkFailure, ARequestThatSucceedsClearsTheCause) {
    testsupport::TempDir dir;
    platform::VirtualClock clock;
    playersim::SimulatedPlayer sim(dir.path(), playersim::SimulatedPlayer::smallOptions(), clock);
    PlayerLink link(sim.channel(), [] {});
    ASSERT_EQ(link.B_StartCmd(), 1);
    // The stall is used up by one request, which is why the B_EndCmd below can succeed on the same
    // link without reopening it.
    sim.player().stallNextRequest();
    ASSERT_EQ(extCmd(link), 0);
    ASSERT_EQ(link.lastFailure(), LinkFailure::TimedOut);
    EXPECT_EQ(endCmd(link), 1);
    EXPECT_EQ(link.lastFailure(), LinkFailure::None);
    // The wait is cleared together with the cause, so no time-out from the earlier failure is left
    // beside a success.
    EXPECT_EQ(link.lastFailureWaitMs(), 0u);
}
