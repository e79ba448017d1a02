// SPDX-License-Identifier: GPL-3.0-or-later
// playerdesk-cli when no player answers: it says why, naming the device path, and how to
// start the simulated player; and when a player answers but offers no memory.

#include "CliRig.h"
#include "support/FileBytes.h"
#include "support/ScriptedPeer.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace clitest;
using testsupport::ProgramRun;
using testsupport::runProgram;

namespace {

// A socket bound at `path` that nobody accepts on any more (its server went away).
void leaveDeadSocket(const std::string& path) {
    // The socket is bound but never listens, and closing the descriptor leaves its name in the
    // folder. A later connect therefore finds a socket file there and is refused, which is a
    // different failure from finding no file at all.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // copy() adds no terminating zero and stops one byte short of the array; the zeroed addr
    // supplies the end of the string.
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    ::close(fd);
}

// Uses ls because it has to reach a player, so the run gets as far as trying the device.
ProgramRun cliAt(const std::string& device) {
    return runProgram({testsupport::builtProgram("cli/playerdesk-cli"), "--device", device, "ls"});
}

}  // namespace

// Covers three ways a device path can be dead: no file, a file of another kind, and a socket
// without a listener. All share one exit status and differ only in the reason given.
TEST(CliWithoutPlayer, SaysWhyNoPlayerAnswersAndHowToStartOne) {
    testsupport::TempDir dir;
    testsupport::writeFileText(dir.file("plain"), "not a socket");
    leaveDeadSocket(dir.file("dead"));
    struct Case {
        std::string device;
        std::string why;
    };
    // Both the option and the expected text come from the same path, so a message naming some
    // other path fails.
    const Case cases[] = {
        {dir.file("nothing"), "no socket at " + dir.file("nothing")},
        {dir.file("plain"), dir.file("plain") + " is not a socket"},
        {dir.file("dead"), "connection refused at " + dir.file("dead")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const ProgramRun run = cliAt(c.device);
        // Status 3 stands for no player answering, which scripts can tell from 2, a usage error.
        EXPECT_EQ(run.status, 3);
        EXPECT_TRUE(contains(run.err, "error: no player answers: " + c.why)) << run.err;
        // FOLDER is printed literally for the user to fill in, while the device path is the one
        // just tried.
        EXPECT_TRUE(contains(run.err, "playersim --dir FOLDER --device " + c.device)) << run.err;
    }
}

TEST(CliWithoutPlayer, ADeviceServedByAnotherUserIsNotThePlayer) {
    // Only root can switch the child to another user id, so the test is skipped for everyone else.
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to serve a socket as another user";
    testsupport::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    // The folder has been opened to everybody because the child binds here after giving up root,
    // and bind must create the socket file.
    const std::string path = dir.file("other");
    // The child reports through this pipe once it is listening; without it the client could run
    // before the socket exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t server = ::fork();
    // The group is changed before the user, since a process that has given up root may no longer
    // change its group. The child leaves through _exit on every path, so it never runs the
    // parent's test code or removes the shared temporary folder.
    if (server == 0) {
        // A server of user "nobody" that accepts one connection and keeps it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0)
            ::_exit(1);
        ::chmod(path.c_str(), 0777);
        // Sent only after listen and chmod, when any user can connect.
        [[maybe_unused]] ssize_t w = ::write(ready[1], "r", 1);
        // The connection is accepted but never answered, and the sleep limits how long it is held.
        const int peer = ::accept(fd, nullptr, nullptr);
        ::sleep(5);
        ::close(peer);
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child's byte arrives, so the client starts against a socket that already
    // listens.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // Once this run returns, the server is killed and reaped at once instead of sleeping out its
    // five seconds.
    const ProgramRun run = cliAt(path);
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    // A socket served by a stranger counts as no player, hence the same status as a dead path.
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(contains(run.err, path + " is served by another user (uid 65534)")) << run.err;
}

// No player is started here, so each of these runs must be settled from the command line alone.
TEST(CliWithoutPlayer, HelpVersionAndUsageErrorsNeedNoPlayer) {
    const ProgramRun help = runProgram({testsupport::builtProgram("cli/playerdesk-cli"), "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, "Usage: playerdesk-cli")) << help.out;
    const ProgramRun version = runProgram({testsupport::builtProgram("cli/playerdesk-cli"), "--version"});
    EXPECT_EQ(version.status, 0);
    // Only the major number is matched, so a new minor version does not break the test.
    EXPECT_TRUE(contains(version.out, "playerdesk-cli 1.")) << version.out;
    // The empty string is passed as an argument of its own. It must be refused as a usage error
    // with status 2, not tried as a device and reported with 3.
    const ProgramRun emptyDevice = runProgram({testsupport::builtProgram("cli/playerdesk-cli"), "--device", "", "ls"});
    EXPECT_EQ(emptyDevice.status, 2);
    EXPECT_TRUE(contains(emptyDevice.err, "the device path is empty")) << emptyDevice.err;
    EXPECT_EQ(runProgram({testsupport::builtProgram("cli/playerdesk-cli"), "dance"}).status, 2);
}

TEST(CliWithoutPlayer, InfoSaysSoWhenThePlayerOffersNoMemory) {
    testsupport::TempDir dir;
    // Answers every request with zeros: its identify reply names no memory.
    testsupport::ScriptedPeer peer(dir.file("device"), testsupport::ScriptedPeer::plainAnswer);
    const std::string cli = testsupport::builtProgram("cli/playerdesk-cli");
    const ProgramRun info = runProgram({cli, "--device", peer.path(), "info"});
    // A player without memories is a valid answer for info, so the run succeeds and reports both
    // as absent.
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out, "internal memory: absent\ncard: absent\nselected: none (the player offers no memory)\n");
    const ProgramRun json = runProgram({cli, "--device", peer.path(), "info", "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    const nlohmann::json about = nlohmann::json::parse(json.out);
    // In JSON the missing selection is null rather than a text, so a program need not compare
    // words.
    EXPECT_TRUE(about["selected"].is_null());
    EXPECT_EQ(about["memories"]["internal"], false);
}
