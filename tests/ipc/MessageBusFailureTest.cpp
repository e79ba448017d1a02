// SPDX-License-Identifier: GPL-3.0-or-later
// Sends that cannot be handled: a receiver that freezes, one that ends mid-send, nobody
// under the title, another process under it, frames the bus refuses, senders that stall,
// and a receiver flooded with connections until it runs out of descriptors.

#include "BusPeerProcess.h"
#include "BusTestRig.h"

#include "ipc/MessageBusFrame.h"
#include "ipc/MessageBusSocket.h"
#include "platform/UniqueFd.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

using namespace bustest;
using ipc::SendResult;
using ipc::SendStatus;
namespace busframe = ipc::busframe;

namespace {

constexpr int SendTimeoutMs = 10000;
constexpr int ShortTimeoutMs = 300;
// Far beyond the moments the tests wait for, so a time-out is never mistaken for them.
constexpr int LongTimeoutMs = 60000;
constexpr int RawAnswerLimitSeconds = 10;
// The time the receiver gives a sender to finish its greeting or a frame it began.
constexpr int StallLimitMs = 5000;

struct RawAnswer {
    bool closed = false;    // the other end closed the connection
    std::size_t bytes = 0;  // what it sent before
};

// Connects to `path` as a program that does not speak the bus properly would, sends
// `bytes` and reads until the other end closes (or a generous limit passes).
RawAnswer answerTo(const QString& path, const std::vector<std::uint8_t>& bytes) {
    RawAnswer answer;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::copy(name.begin(), name.end(), addr.sun_path);
    timeval limit{RawAnswerLimitSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            answer.bytes += static_cast<std::size_t>(got);
        // A close with bytes of ours still unread shows as a reset.
        answer.closed = got == 0 || errno == ECONNRESET;
    }
    ::close(fd);
    return answer;
}

std::vector<std::uint8_t> frameBytes(const busframe::Frame& frame) { return busframe::encode(frame).value(); }

std::vector<std::uint8_t> helloFor(const QString& title) {
    busframe::Frame hello;
    hello.kind = busframe::Kind::Hello;
    hello.title = title.toStdString();
    return frameBytes(hello);
}

std::vector<std::uint8_t> countRequest() {
    busframe::Frame request;
    request.kind = busframe::Kind::Request;
    request.requestId = 1;
    request.message.id = Count;
    return frameBytes(request);
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(BusTest, AReceiverWhoseHandlerBlocksTimesOutAndItsLateAnswerIsNotTakenForTheNext) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    constexpr std::int64_t BlockedMs = 3000;
    EXPECT_EQ(bus.sendMessage(peer.title(), message(Sleep, BlockedMs), ShortTimeoutMs).status, SendStatus::TimedOut);
    // The late answer to the first (3000) comes while this one waits, and is dropped.
    constexpr std::int64_t NextMs = 100;
    const SendResult next = bus.sendMessage(peer.title(), message(Sleep, NextMs), SendTimeoutMs);
    ASSERT_EQ(next.status, SendStatus::Handled);
    EXPECT_EQ(next.result, NextMs);
}

TEST_F(BusTest, AStoppedReceiverTimesOutBeforeAndAfterTheConnectionIsMade) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    peer.freeze();  // not yet connected: the handshake goes unanswered
    EXPECT_EQ(bus.sendMessage(peer.title(), message(Count), ShortTimeoutMs).status, SendStatus::TimedOut);
    peer.thaw();
    SendResult r = bus.sendMessage(peer.title(), message(Count), SendTimeoutMs);
    ASSERT_EQ(r.status, SendStatus::Handled);
    EXPECT_EQ(r.result, 1);

    peer.freeze();  // connected: the request goes unanswered
    EXPECT_EQ(bus.sendMessage(peer.title(), message(Count), ShortTimeoutMs).status, SendStatus::TimedOut);
    peer.thaw();
    r = bus.sendMessage(peer.title(), message(Count), SendTimeoutMs);
    ASSERT_EQ(r.status, SendStatus::Handled);
    EXPECT_EQ(r.result, 3);  // the one sent while it was stopped was handled late
}

TEST_F(BusTest, AReceiverThatEndsDuringASendIsReportedGone) {
    {
        BusPeerProcess peer(titleFor("peer ending in its handler"));
        ASSERT_TRUE(peer.ready());
        EXPECT_EQ(bus.sendMessage(peer.title(), message(Die), LongTimeoutMs).status, SendStatus::ReceiverGone);
        // Its socket is left behind with nobody listening.
        EXPECT_EQ(bus.sendMessage(peer.title(), message(Count), SendTimeoutMs).status, SendStatus::NoReceiver);
    }
    {
        BusPeerProcess peer(titleFor("peer killed while its handler runs"));
        ASSERT_TRUE(peer.ready());
        ASSERT_EQ(bus.findWindow(peer.title()), peer.pid());
        constexpr int KillAfterMs = 200;
        QTimer::singleShot(KillAfterMs, [&peer] { peer.kill(); });
        EXPECT_EQ(bus.sendMessage(peer.title(), message(Sleep, LongTimeoutMs), LongTimeoutMs / 2).status,
                  SendStatus::ReceiverGone);
    }
}

TEST_F(BusTest, ASendReachesOnlyTheProcessItNames) {
    EXPECT_EQ(bus.sendMessage(titleFor("nobody"), message(Count), SendTimeoutMs).status, SendStatus::NoReceiver);
    EXPECT_EQ(bus.findWindow(titleFor("nobody")), std::nullopt);

    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    EXPECT_EQ(bus.findWindow(peer.title()), peer.pid());
    EXPECT_EQ(bus.sendMessage(peer.title(), message(Count), SendTimeoutMs, peer.pid()).status, SendStatus::Handled);
    EXPECT_EQ(bus.sendMessage(peer.title(), message(Count), SendTimeoutMs, ::getpid()).status, SendStatus::Refused);
    EXPECT_EQ(peer.log().size(), 1);
}

TEST_F(BusTest, FramesTheBusRefusesCloseTheConnectionAndTheReceiverGoesOn) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    const QString path = ipc::bussocket::socketPath(peer.title());
    std::vector<std::uint8_t> oversized(busframe::LengthFieldSize);
    const std::uint32_t tooLong = busframe::MaxFrameBody + 1;
    for (std::size_t i = 0; i < busframe::LengthFieldSize; ++i)
        oversized[i] = static_cast<std::uint8_t>(tooLong >> (8 * i));
    std::vector<std::uint8_t> badRecordFlag = countRequest();
    badRecordFlag[busframe::LengthFieldSize + busframe::FieldsOffset + busframe::RequestFieldsSize - 1] = 2;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool welcomed;
    };
    const Case cases[] = {
        {"a length over the limit, its body never sent", oversized, false},
        {"a request before the handshake", countRequest(), false},
        {"a handshake for another title", helloFor(titleFor("another")), false},
        {"a malformed request after the handshake", helloFor(peer.title()) + badRecordFlag, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RawAnswer got = answerTo(path, c.bytes);
        EXPECT_TRUE(got.closed);
        EXPECT_EQ(got.bytes != 0, c.welcomed);
    }
    EXPECT_TRUE(peer.log().isEmpty());
    const SendResult r = bus.sendMessage(peer.title(), message(Count), SendTimeoutMs);
    ASSERT_EQ(r.status, SendStatus::Handled);
    EXPECT_EQ(r.result, 1);
}

namespace {

// A connection of a sender that stops sending: it connects, sends `bytes` and then waits.
class StalledSender {
public:
    StalledSender(const QString& path, const std::vector<std::uint8_t>& bytes)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::copy(name.begin(), name.end(), addr.sun_path);
        connected_ = ::connect(fd_.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                     ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    bool connected() const { return connected_; }
    // Reads until the receiver closes or `limitSeconds` pass; true when it closed.
    bool closedWithin(int limitSeconds) const {
        timeval limit{limitSeconds, 0};
        ::setsockopt(fd_.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::recv(fd_.get(), buffer, sizeof buffer, 0)) > 0) {
        }
        return got == 0 || errno == ECONNRESET;
    }

private:
    platform::UniqueFd fd_;
    bool connected_ = false;
};

// The descriptors `pid` holds open.
std::size_t openDescriptors(qint64 pid) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        ++count;
    return count;
}

}  // namespace

TEST_F(BusTest, ASenderThatStallsInItsGreetingOrAFrameIsCutOff) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    const QString path = ipc::bussocket::socketPath(peer.title());
    const std::vector<std::uint8_t> hello = helloFor(peer.title());
    const std::vector<std::uint8_t> request = countRequest();
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"nothing sent", {}},
        {"half a greeting", {hello.begin(), hello.begin() + static_cast<std::ptrdiff_t>(hello.size() / 2)}},
        {"a greeting and half a request",
         hello + std::vector<std::uint8_t>(request.begin(), request.begin() + busframe::LengthFieldSize + 1)},
    };
    // All at once: each is cut off after the same few seconds.
    std::vector<std::unique_ptr<StalledSender>> senders;
    for (const auto& c : cases)
        senders.push_back(std::make_unique<StalledSender>(path, c.bytes));
    for (std::size_t i = 0; i < senders.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_TRUE(senders[i]->connected());
        EXPECT_TRUE(senders[i]->closedWithin(RawAnswerLimitSeconds));
    }
    // A sender that finished its frames keeps its connection between sends.
    ASSERT_EQ(bus.sendMessage(peer.title(), message(Count), SendTimeoutMs).status, SendStatus::Handled);
    QTest::qWait(StallLimitMs + 1000);
    const SendResult again = bus.sendMessage(peer.title(), message(Count), SendTimeoutMs);
    ASSERT_EQ(again.status, SendStatus::Handled);
    EXPECT_EQ(again.result, 2);
    EXPECT_EQ(peer.log().size(), 2);
}

TEST_F(BusTest, AReceiverOutOfDescriptorsKeepsListeningAndAnswersOnceTheyAreFree) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    const QString path = ipc::bussocket::socketPath(peer.title());
    // Leave the receiver only a few descriptors beyond those it holds.
    const std::size_t held = openDescriptors(peer.pid());
    const rlimit low{held + 3, held + 3};
    ASSERT_EQ(::prlimit(static_cast<pid_t>(peer.pid()), RLIMIT_NOFILE, &low, nullptr), 0) << std::strerror(errno);

    constexpr int Flood = 300;
    std::vector<platform::UniqueFd> flood;
    for (int i = 0; i < Flood; ++i) {
        platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::copy(name.begin(), name.end(), addr.sun_path);
        static_cast<void>(::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr));
        flood.push_back(std::move(fd));
    }
    EXPECT_TRUE(pumpUntil([&] { return openDescriptors(peer.pid()) >= held + 3; }, SendTimeoutMs))
        << "the receiver never ran out of descriptors";
    // The flood's connections stay open; the receiver cuts them off and answers again.
    SendResult r;
    EXPECT_TRUE(pumpUntil(
        [&] {
            r = bus.sendMessage(peer.title(), message(Count), SendTimeoutMs);
            return r.status == SendStatus::Handled;
        },
        3 * StallLimitMs))
        << "last status " << static_cast<int>(r.status);
    EXPECT_EQ(r.result, 1);
    EXPECT_TRUE(QFile::exists(path));
}
