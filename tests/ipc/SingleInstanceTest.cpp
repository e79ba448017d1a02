// SPDX-License-Identifier: GPL-3.0-or-later
// One PlayerDesk per user: a second start calls the first forward and ends; a folder or a
// listener of another user neither stops PlayerDesk nor hears from it, and another user
// cannot call it forward.

#include "ipc/SingleInstance.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

using testsupport::endOf;
using testsupport::NobodyId;
using testsupport::startAs;

namespace {

// Doubles as the socket's file name inside the playerdesk folder: the test with a foreign listener
// joins folder, slash and this name to bind at the very path that claim() uses.
const QString SocketName = QStringLiteral("PlayerDesk.test");
constexpr int WaitMs = 2000;

// Points the runtime folder at a fresh temporary one for the test's length.
class StartTest : public ::testing::Test {
protected:
    // before_ is filled before the body runs, so it holds the value from before the change below.
    StartTest() : before_(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
    }
    // Members are destroyed after this body, so the variable stops naming the temporary folder
    // before runtime goes away.
    ~StartTest() override { qputenv("XDG_RUNTIME_DIR", before_); }
    std::string ownFolder() const { return runtime.file("playerdesk"); }

    testsupport::TempDir runtime;

private:
    QByteArray before_;
};

// The structure starts zeroed and copy() fills at most all but its last byte without adding a
// terminator, so the path stays NUL-terminated; a longer path is silently cut.
sockaddr_un addressOf(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    return addr;
}

// Reads from `fd` until the other side closes or `seconds` pass; what arrived.
std::string readAll(int fd, int seconds) {
    // On a socket the limit holds for each read on its own, so data that trickles in can stretch
    // the whole call beyond `seconds`.
    timeval wait{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string received;
    char buffer[64];
    ssize_t n = 0;
    // A closed peer (0) and a time-out or error (-1) end the loop alike; the caller gets what came
    // before and is not told which it was.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<std::size_t>(n));
    return received;
}

}  // namespace

TEST_F(StartTest, ASecondPlayerDeskAsksTheFirstToComeForwardAndEnds) {
    SingleInstance first(SocketName);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    // The spy must be in place before the second claim, or a signal sent early would go
    // unrecorded.
    QSignalSpy forward(&first, &SingleInstance::activationRequested);
    SingleInstance second(SocketName);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::Forwarded);
    // Both instances live in this thread, so the first one needs the event loop that wait() runs
    // to take the call; wait() counts only a signal that arrives while it is running.
    EXPECT_TRUE(forward.wait(WaitMs));
    struct stat st {};
    // lstat does not follow a link, so the mode checked is that of the entry itself; the mask
    // drops the file type bits and leaves 0700, no access for group or others.
    ASSERT_EQ(::lstat(ownFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The second start hands over its launcher's activation token (on Wayland the first window
// needs it to be given the focus); a text that cannot be a token is not passed on.
TEST_F(StartTest, TheSecondStartHandsOverItsActivationToken) {
    SingleInstance first(SocketName);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    const struct {
        const char* given;  // nullptr: none in the environment
        const char* handed;
    } cases[] = {
        {"sway-token_1.2:ab+c/d=", "sway-token_1.2:ab+c/d="},
        {nullptr, ""},
        {"two words", ""},
        {"$(rm -rf ~)", ""},
        {"line\nraise evil", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given ? c.given : "(none)");
        if (c.given)
            qputenv("XDG_ACTIVATION_TOKEN", c.given);
        else
            qunsetenv("XDG_ACTIVATION_TOKEN");
        QSignalSpy forward(&first, &SingleInstance::activationRequested);
        SingleInstance second(SocketName);
        EXPECT_EQ(second.claim(), SingleInstance::Claim::Forwarded);
        ASSERT_TRUE(forward.wait(WaitMs));
        EXPECT_EQ(forward.count(), 1);
        EXPECT_EQ(forward.at(0).at(0).toString().toStdString(), c.handed);
    }
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

TEST_F(StartTest, AFolderThatIsNotThisUsersOwnLeavesPlayerDeskUnguardedNotStopped) {
    testsupport::TempDir elsewhere;
    // Each case plants something different at the folder's path before claim() runs, and all must
    // end the same way: Unguarded, with a problem text that names the folder.
    const struct {
        const char* what;
        std::function<void(const std::string&)> plant;
        bool needsRoot;
    } cases[] = {
        {"another user's folder",
         [](const std::string& folder) {
             std::filesystem::create_directory(folder);
             EXPECT_EQ(::chown(folder.c_str(), NobodyId, NobodyId), 0);
         },
         true},
        {"a link to a folder",
         [&](const std::string& folder) { std::filesystem::create_directory_symlink(elsewhere.path(), folder); },
         false},
        {"a file", [](const std::string& folder) { QFile(QString::fromStdString(folder)).open(QIODevice::WriteOnly); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::getuid() != 0)
            continue;  // cannot give a folder to someone else
        // remove_all deletes a planted link itself and not the folder it points to, and a path
        // that does not exist is no error, so the first round needs no special case.
        std::filesystem::remove_all(ownFolder());
        c.plant(ownFolder());
        SingleInstance instance(SocketName);
        EXPECT_EQ(instance.claim(), SingleInstance::Claim::Unguarded);
        EXPECT_TRUE(instance.problem().contains(QString::fromStdString(ownFolder())))
            << instance.problem().toStdString();
        // Only the link case could put anything here: a socket made through the link would land in
        // this folder, so it must still be empty.
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
        std::filesystem::remove_all(ownFolder());
    }
}

TEST_F(StartTest, AListenerOfAnotherUserHearsNothingAndIsReplaced) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to listen as another user";
    // The folder was left open for a moment, and someone else listened in it.
    std::filesystem::create_directory(ownFolder());
    // 0711 lets the other user pass through the runtime folder without listing it; the 0777 below
    // then lets that user create a socket in the inner one.
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(ownFolder().c_str(), 0777), 0);
    const std::string path = ownFolder() + "/" + SocketName.toStdString();
    // Two pipes tie the processes together: the child writes one byte to `ready` once it listens,
    // and passes on through `heard` whatever a caller sent it. They are made before the child
    // starts so that both sides hold them.
    int ready[2];
    int heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const pid_t listener = startAs(NobodyId, [&] {
        ::close(ready[0]);
        ::close(heard[0]);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un addr = addressOf(path);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0 ||
            ::write(ready[1], "r", 1) != 1)
            return 1;
        // accept has no time limit, so the child gets past this line only if claim() really
        // connects to it; a claim that merely replaced the socket file would leave endOf waiting.
        const int peer = ::accept(fd, nullptr, nullptr);
        const std::string received = readAll(peer, 2);
        // Hearing nothing is a success here: writing zero bytes returns 0, which equals the size,
        // so the child exits with 0. What was heard is judged by the parent.
        return ::write(heard[1], received.data(), received.size()) == static_cast<ssize_t>(received.size()) ? 0 : 1;
    });
    ASSERT_GT(listener, 0);
    ::close(ready[1]);
    ::close(heard[1]);
    char byte = 0;
    // Blocks until the child listens, so claim() cannot run too early. As this process has closed
    // its own write end, a child that fails first gives 0 bytes and a failed assertion, not an
    // endless wait.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    SingleInstance instance(SocketName);
    EXPECT_EQ(instance.claim(), SingleInstance::Claim::First);
    EXPECT_EQ(endOf(listener), 0);
    // The receive time-out does not apply to a pipe; this read ends because no write end is left,
    // the parent's being closed above and the child having exited. It must therefore come after
    // endOf.
    EXPECT_EQ(readAll(heard[0], 1), "");  // no "raise" reached the other user
    ::close(ready[0]);
    ::close(heard[0]);
    // The socket at the path is now this program's: a second start reaches it.
    QSignalSpy forward(&instance, &SingleInstance::activationRequested);
    SingleInstance second(SocketName);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::Forwarded);
    EXPECT_TRUE(forward.wait(WaitMs));
}

TEST_F(StartTest, AnotherUserCannotCallPlayerDeskForward) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to connect as another user";
    SingleInstance instance(SocketName);
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::First);
    QSignalSpy forward(&instance, &SingleInstance::activationRequested);
    // Open the way to the socket, as a folder shared by mistake would.
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0711), 0);
    // With both folders passable and the socket open to everyone below, file permissions no longer
    // keep the caller out, so a refusal has to come from SingleInstance itself.
    ASSERT_EQ(::chmod(ownFolder().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(instance.socketPath()).constData(), 0777), 0);
    const std::string path = QFile::encodeName(instance.socketPath()).toStdString();
    const pid_t caller = startAs(NobodyId, [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un addr = addressOf(path);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
            return 1;
        // The result is ignored because the outcome rests on what can be read back and on the spy,
        // not on whether these six bytes were taken.
        [[maybe_unused]] const ssize_t w = ::write(fd, "raise\n", 6);
        return readAll(fd, 2).empty() ? 0 : 1;  // closed by PlayerDesk
    });
    ASSERT_GT(caller, 0);
    std::optional<int> outcome;
    // The instance answers from this thread's event loop, so a blocking wait for the child would
    // stall it. Instead the child is polled up to 100 times with 30 ms of event handling between,
    // about 3 seconds. An exit code of 0 ends the loop too, since the test is whether the optional
    // holds a value.
    for (int i = 0; i < 100 && !(outcome = endOf(caller, WNOHANG)); ++i)
        QTest::qWait(30);
    // A child still running after the last poll leaves the optional empty, which does not equal 0
    // and fails here.
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(forward.count(), 0);
}
