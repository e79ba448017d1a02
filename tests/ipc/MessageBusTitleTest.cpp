// SPDX-License-Identifier: GPL-3.0-or-later
// Who holds a title on the window-message bus: one live program at a time, a socket left
// by a dead one taken over, nothing else at the socket's path touched, the title
// confirmed by the program that answers, and no program of another user accepted.

#include "BusPeerProcess.h"
#include "BusTestRig.h"

#include "ipc/MessageBusFrame.h"
#include "ipc/MessageBusSocket.h"
#include "support/OtherUser.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace bustest;
using ipc::BusMessage;
using ipc::MessageBus;
using ipc::SendResult;
using ipc::SendStatus;
namespace bussocket = ipc::bussocket;
namespace busframe = ipc::busframe;

namespace {

constexpr int SendTimeoutMs = 10000;
// What a second holder's handler returns, so a send that brings back 7 was answered by that
// holder.
constexpr std::int64_t HolderAnswer = 7;
constexpr mode_t OpenFolderMode = 0711;
constexpr mode_t PrivateFolderMode = 0700;
constexpr mode_t OpenSocketMode = 0777;
constexpr int RawAnswerLimitSeconds = 10;

// The value is captured by copy, so the handler can outlive this call.
MessageBus::Handler answering(std::int64_t result) {
    return [result](const BusMessage&, const ipc::BusPeer&) { return result; };
}

QByteArray fileName(const QString& path) { return QFile::encodeName(path); }

// The path must be shorter than sun_path (108 bytes on Linux), as it is copied without a length
// check; the zeroed struct supplies the closing zero.
sockaddr_un addressOf(const QByteArray& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), addr.sun_path);
    return addr;
}

// A socket at `path` that nobody listens on any more, as a program killed while it held
// a title leaves it.
void leaveDeadSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un addr = addressOf(fileName(path));
    // bind creates the file and close does not remove it. As listen is never called, connecting to
    // it is refused.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    ::close(fd);
}

}  // namespace

TEST_F(BusTest, ATitleHeldByALiveProgramCannotBeRegisteredAgain) {
    BusPeerProcess holder(titleFor("held"));
    ASSERT_TRUE(holder.ready());
    // A second bus inside this process; the peer started below tries the same title from a process
    // of its own.
    MessageBus other;
    EXPECT_EQ(other.registerWindow(holder.title(), answering(HolderAnswer)).status,
              ipc::Registration::Status::TitleHeld);
    BusPeerProcess second(holder.title());
    EXPECT_TRUE(second.refusedTitle());
    // A stopped process keeps its listening socket open, so the title must count as held although
    // nothing answers.
    holder.freeze();  // a frozen program still holds its title
    EXPECT_FALSE(other.registerWindow(holder.title(), answering(HolderAnswer)));
    holder.thaw();

    // Within one program too; once given up, the title is free and messages follow it.
    EXPECT_FALSE(other.registerWindow(ownTitle, answering(HolderAnswer)));
    // Has to come before the second registration: while this bus holds the title, the attempt
    // above fails.
    bus.unregisterWindow();
    EXPECT_FALSE(QFile::exists(bussocket::socketPath(ownTitle)));
    ASSERT_TRUE(other.registerWindow(ownTitle, answering(HolderAnswer)));
    const SendResult r = bus.sendMessage(ownTitle, message(Count), SendTimeoutMs);
    EXPECT_EQ(r.status, SendStatus::Handled);
    EXPECT_EQ(r.result, HolderAnswer);
}

TEST_F(BusTest, ASocketLeftByAProgramThatEndedIsTakenOver) {
    {
        SCOPED_TRACE("a socket nobody listens on");
        const QString title = titleFor("dead socket");
        leaveDeadSocket(bussocket::socketPath(title));
        ASSERT_TRUE(QFile::exists(bussocket::socketPath(title)));
        // Declared inside the block, so it is gone before the next case starts.
        MessageBus holder;
        ASSERT_TRUE(holder.registerWindow(title, answering(HolderAnswer)));
        const SendResult r = bus.sendMessage(title, message(Count), SendTimeoutMs);
        EXPECT_EQ(r.status, SendStatus::Handled);
        EXPECT_EQ(r.result, HolderAnswer);
    }
    {
        SCOPED_TRACE("the socket of a killed program this one had talked to");
        BusPeerProcess peer(titleFor("killed peer"));
        ASSERT_TRUE(peer.ready());
        // Gives this bus an earlier exchange with the peer. After the kill, the send to the same
        // title must reach the new holder and not fail on what is left of the old connection.
        ASSERT_EQ(bus.sendMessage(peer.title(), message(Count), SendTimeoutMs).status, SendStatus::Handled);
        peer.kill();
        // A killed process cannot remove its socket file; without that file the takeover below
        // would test nothing.
        ASSERT_TRUE(QFile::exists(bussocket::socketPath(peer.title())));
        MessageBus holder;
        ASSERT_TRUE(holder.registerWindow(peer.title(), answering(HolderAnswer)));
        const SendResult r = bus.sendMessage(peer.title(), message(Count), SendTimeoutMs);
        EXPECT_EQ(r.status, SendStatus::Handled);
        EXPECT_EQ(r.result, HolderAnswer);
    }
}

TEST_F(BusTest, AFileThatIsNoSocketAtATitlesPathIsLeftAlone) {
    const QString title = titleFor("blocked");
    QFile file(bussocket::socketPath(title));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    MessageBus holder;
    EXPECT_FALSE(holder.registerWindow(title, answering(HolderAnswer)));
    // Read back from the disk: the failed registration must neither have removed nor emptied the
    // file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

TEST_F(BusTest, AProgramAtAnotherTitlesSocketDoesNotAnswerForIt) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    const QString other = titleFor("other");
    // A listening Unix socket stays reachable under its new name, so a connection to the other
    // title's path gets through to the peer, which holds a different title.
    ASSERT_EQ(::rename(fileName(bussocket::socketPath(peer.title())).constData(),
                       fileName(bussocket::socketPath(other)).constData()),
              0);
    EXPECT_EQ(bus.sendMessage(other, message(Count), SendTimeoutMs).status, SendStatus::NoReceiver);
    EXPECT_EQ(bus.findWindow(other), std::nullopt);
    // The send must fail before the peer's handler sees the message, not merely report failure
    // afterwards.
    EXPECT_TRUE(peer.log().isEmpty());
}

TEST_F(BusTest, AProgramOfAnotherUserAtATitlesSocketIsRefused) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to serve a socket as another user";
    // Opened to everyone just below, because the other user has to create its socket in it.
    testsupport::TempDir shared;
    ::chmod(shared.path().c_str(), OpenSocketMode);
    const QByteArray servedAt = QByteArray::fromStdString(shared.file("served"));
    // Two pipes keep the processes in step: the server writes to `ready` once it listens, and
    // `hold` keeps it alive until this test closes its end.
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const QString title = titleFor("another user's");
    const pid_t server = testsupport::startAs(testsupport::NobodyId, [&] {
        // Listens as nobody, then holds the socket open until the test is done.
        ::close(ready[0]);
        ::close(hold[1]);
        // The server listens but never accepts. A connection still succeeds by waiting in the
        // queue, so the refusal cannot depend on anything the server says.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un addr = addressOf(servedAt);
        char byte = 'r';
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0 ||
            ::write(ready[1], &byte, 1) != 1)
            return 1;
        // The read returns 0 once this test closes its end of `hold`. The server closed its own
        // copy of that end first; otherwise the read would never finish.
        return ::read(hold[0], &byte, 1) >= 0 ? 0 : 1;
    });
    ASSERT_GT(server, 0);
    ::close(ready[1]);
    ::close(hold[0]);
    char byte = 0;
    // If the server fails before it listens, its end of the pipe closes and this read returns 0
    // rather than hanging.
    const bool served = ::read(ready[0], &byte, 1) == 1;
    EXPECT_TRUE(served);
    // Put where the title's socket would be, as if the folder were shared.
    if (served && ::rename(servedAt.constData(), fileName(bussocket::socketPath(title)).constData()) == 0) {
        EXPECT_EQ(bus.sendMessage(title, message(Count), SendTimeoutMs).status, SendStatus::Refused);
        EXPECT_EQ(bus.findWindow(title), std::nullopt);
    } else {
        // Records the failure without leaving the test, so the pipes are still closed and the
        // server is still waited for.
        ADD_FAILURE() << "the other user's socket could not be put in place";
    }
    ::close(hold[1]);
    ::close(ready[0]);
    // Waits for the server to end, so it must come after `hold` is closed: the server exits only
    // then.
    EXPECT_EQ(testsupport::endOf(server, 0), 0);
}

TEST_F(BusTest, AProgramOfAnotherUserCannotSendToThisOne) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to connect as another user";
    // Open the way to this program's socket for others, as a folder shared by mistake would.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray folder = fileName(MessageBus::socketFolder());
    const QByteArray path = fileName(bussocket::socketPath(ownTitle));
    // Connecting takes search permission on each folder along the path and write permission on the
    // socket. With all three opened, file permissions no longer keep the other user out and the
    // bus has to do it.
    ASSERT_EQ(::chmod(runtime.constData(), OpenFolderMode), 0);
    ASSERT_EQ(::chmod(folder.constData(), OpenFolderMode), 0);
    ASSERT_EQ(::chmod(path.constData(), OpenSocketMode), 0);

    busframe::Frame hello;
    hello.kind = busframe::Kind::Hello;
    hello.title = ownTitle.toStdString();
    busframe::Frame request;
    request.kind = busframe::Kind::Request;
    request.requestId = 1;
    request.message.id = Count;
    // Greeting and request go out together, without waiting for a welcome, so a receiver that
    // handled the request before checking the user would show it in `delivered`.
    std::vector<std::uint8_t> bytes = busframe::encode(hello).value();
    const std::vector<std::uint8_t> requestBytes = busframe::encode(request).value();
    bytes.insert(bytes.end(), requestBytes.begin(), requestBytes.end());

    // Passed back as the sender's exit status, hence the plain small numbers.
    enum Outcome { ClosedUnanswered = 0, Answered = 1, NotClosed = 2, NoConnection = 3 };
    auto connectAndSend = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un addr = addressOf(path);
        timeval limit{RawAnswerLimitSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
            return static_cast<int>(NoConnection);
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char buffer[64];
        // One read is enough: a single byte from the bus, even just a welcome, already counts as
        // an answer.
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0)
            return static_cast<int>(Answered);
        // A close with unread bytes shows as a reset and counts as closed too. Running into the
        // ten-second limit gives another error and so NotClosed.
        return static_cast<int>(got == 0 || errno == ECONNRESET ? ClosedUnanswered : NotClosed);
    };
    const pid_t sender = testsupport::startAs(testsupport::NobodyId, connectAndSend);
    ASSERT_GT(sender, 0);
    // This program's server must run meanwhile to see the connection.
    std::optional<int> outcome;
    // WNOHANG makes this a poll: endOf gives nothing while the sender still runs, and the event
    // loop gets its turn in between. A blocking wait would stop the very server that the sender is
    // waiting for.
    pumpUntil([&] { return (outcome = testsupport::endOf(sender, WNOHANG)).has_value(); });
    ::chmod(folder.constData(), PrivateFolderMode);
    ::chmod(runtime.constData(), PrivateFolderMode);
    // If the sender has not ended in time, the outcome is still empty and does not compare equal
    // either.
    EXPECT_EQ(outcome, static_cast<int>(ClosedUnanswered));
    EXPECT_TRUE(delivered.empty());
}
