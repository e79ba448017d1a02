// SPDX-License-Identifier: GPL-3.0-or-later
// The playersim program: serves the link on its socket, logs what it did, takes faults
// through `playersim ctl`, and leaves clean images when interrupted.

#include "PlayerExchanges.h"
#include "link/Identify.h"
#include "link/MemorySelection.h"
#include "link/PlayerLink.h"
#include "platform/SocketDeviceChannel.h"
#include "playersim/fat/FatVolume.h"
#include "playersim/firmware/ControlRequests.h"
#include "playersim/server/UnixSocket.h"
#include "support/FatImageTools.h"
#include "support/ProgramRunner.h"
#include "support/TempDir.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace simtest;
using testsupport::fsckImage;
using testsupport::FsckReport;
using testsupport::mcopyOut;
using testsupport::mdirNames;
using testsupport::RunningPlayersim;

namespace {

const std::vector<std::string> SmallMemories = {"--internal-size", "8M", "--card-size", "4M"};

// The members are built in the order written, and each one needs the one before it: the device
// path comes from the folder, the channel from the path, the link from the channel. Reordering
// them would use a member before it is built. Each test holds its players as locals, so they are
// destroyed before the fixture's folder is.
class Playersim : public ::testing::Test {
protected:
    std::unique_ptr<RunningPlayersim> startPlayer(std::vector<std::string> args = SmallMemories) {
        auto p = std::make_unique<RunningPlayersim>(testsupport::builtProgram("playersim/server/playersim"), dir.path(),
                                                    device, std::move(args));
        // EXPECT, because ASSERT can only be used in functions returning void. A test therefore
        // goes on after a failed start, with the player's log already in the failure message.
        EXPECT_TRUE(p->ready()) << p->log();
        return p;
    }

    testsupport::TempDir dir;
    std::string device = dir.file("sock/Vexlink0");
    platform::SocketDeviceChannel channel{device};
    playerlink::PlayerLink link{channel, [] {}};
};

// Makes a volume image as another tool would, with clusters or a size of its own.
void makeImage(const std::string& path, std::uint64_t sizeBytes, std::uint32_t clusterBytes) {
    std::string error;
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    ASSERT_TRUE(playersim::FatVolume::create(path, sizeBytes, clusterBytes, &error)) << error;
}

mode_t modeOf(const std::string& path) {
    // Zeroed first, so that a path stat cannot read gives mode 0, which matches neither of the
    // modes the tests expect.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace

TEST_F(Playersim, ServesTheLinkAndLeavesCleanImagesOnCtrlC) {
    auto player = startPlayer();
    EXPECT_EQ(modeOf(dir.file("sock")), 0700u);
    EXPECT_EQ(modeOf(device), 0600u);

    // The answer has a bit for each memory: 3 is internal and card, 1 is internal alone, and 0xFF
    // means that the exchange failed.
    EXPECT_EQ(playerlink::B_Invoke(link), 3);
    const Bytes data = patternBytes(50000);
    ASSERT_TRUE(sendFile(link, Memory::Card, NewFile{"over the socket.mp3"}, data));
    const Listing l = listMemory(link, Memory::Card);
    ASSERT_EQ(l.records.size(), 1u);
    const Upload u = readWholeFile(link, Memory::Card, entryName(l.records[0]));
    ASSERT_TRUE(u.ok);
    // Only the file's own 50000 bytes are compared; whatever the stream carries after them is not
    // checked here. The mcopy check further down compares the exact length as well.
    EXPECT_EQ(Bytes(u.stream.begin(), u.stream.begin() + 50000), data);

    EXPECT_EQ(player->stop(SIGINT), 0);
    // Read after stop, since the last line looked for is written as the player ends. Each text is
    // searched for from the start of the log, so their order is not checked.
    const std::string log = player->log();
    for (const char* line : {"internal: formatted new image", "card: formatted new image", "identify: memories 3",
                             "card: created OVERTHE .MP3 \"over the socket.mp3\", 50000 bytes", "stopped"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // An orderly end takes away both sockets, the device's and the control one beside it. A killed
    // player would leave them in the folder.
    EXPECT_FALSE(std::filesystem::exists(device));
    EXPECT_FALSE(std::filesystem::exists(device + ".ctl"));
    for (const char* image : {"internal.img", "card.img"}) {
        const FsckReport fsck = fsckImage(dir.file(image));
        EXPECT_TRUE(fsck.clean) << fsck.output;
    }
    EXPECT_EQ(mcopyOut(dir.file("card.img"), "over the socket.mp3"), data);

    // A second start uses the images as they are.
    auto again = startPlayer();
    // The same link object serves for the second player, and the record it lists can only come
    // from the image the first one left.
    EXPECT_EQ(listMemory(link, Memory::Card).records.size(), 1u);
    EXPECT_NE(again->log().find("card: using"), std::string::npos);
}

// The exchange is made by hand up to the data, because sendFile would carry it through to the end.
// The player is stopped with 20 x 4096 = 81920 of the 200000 bytes sent.
TEST_F(Playersim, AWriteCutOffBySigtermLeavesNoFile) {
    auto player = startPlayer();
    link.f_internal = playerlink::InternalMemorySelected;
    const auto command = writeFileCommand(Memory::Internal, NewFile{"cut off.mp3"}, 200000);
    Reply reply{};
    ASSERT_TRUE(link.B_StartCmd() && link.B_ExtCmd(0));
    // The command goes out as 16 pieces of 64 bytes, 1024 bytes in all, and the reply is read only
    // after the last of them.
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(link.B_WriteBulk(command.data() + 64 * i, 64));
    ASSERT_TRUE(link.B_ReadBulk(reply.data(), 64) && link.B_OutCmd());
    // The reply gives the size as a power of two over 512: a 3 in byte 9 would make 512 << 3 =
    // 4096.
    const auto writes = dataWrites(Memory::Internal, patternBytes(200000), 512u << reply[9]);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(link.B_WriteBulk(writes[static_cast<std::size_t>(i)].data(), 4096));

    // Being stopped in the middle of a write still counts as an orderly end, with status 0.
    EXPECT_EQ(player->stop(SIGTERM), 0);
    EXPECT_NE(player->log().find("no file created"), std::string::npos) << player->log();
    const FsckReport fsck = fsckImage(dir.file("internal.img"));
    EXPECT_TRUE(fsck.clean) << fsck.output;
    // The clusters that took the 81920 bytes must be free again. A missing directory entry alone
    // would not show this, as lost clusters have no name.
    EXPECT_EQ(fsck.usedClusters, 0u);
    EXPECT_TRUE(mdirNames(dir.file("internal.img")).empty());
}

// All the faults are caused on one running player, so each step first has to see the player
// working again after the fault before it. An exchange that succeeds between two faults is part of
// the check, not just preparation.
TEST_F(Playersim, CtlCausesEachFaultOnTheRunningPlayer) {
    auto player = startPlayer();

    // Cable: the device is gone while pulled, handles open at the pull are closed.
    ASSERT_TRUE(link.B_StartCmd());
    EXPECT_EQ(player->ctl("pull").status, 0);
    // The handle opened by B_StartCmd was open at the pull, so this request fails on it. Closing
    // it then makes OpenDevice try the path anew, which fails too until the cable is back.
    EXPECT_FALSE(link.B_EndCmd());
    link.CloseDevice();
    EXPECT_FALSE(link.OpenDevice());
    EXPECT_EQ(player->ctl("plug").status, 0);
    EXPECT_EQ(playerlink::B_Invoke(link), 3);

    // Card.
    EXPECT_EQ(player->ctl("eject").status, 0);
    EXPECT_EQ(playerlink::B_Invoke(link), 1);
    EXPECT_EQ(player->ctl("insert").status, 0);
    EXPECT_EQ(playerlink::B_Invoke(link), 3);

    // Stall: no answer at all, so the request runs into its time-out; the next one is answered.
    EXPECT_EQ(player->ctl("stall").status, 0);
    // A handle of the test's own, because control takes the time-out as its last argument: a short
    // 300 for the request that gets no answer, 5000 for those that should get one.
    auto handle = channel.open();
    ASSERT_TRUE(handle);
    const std::uint8_t zeros[8] = {};
    std::uint8_t out[1] = {};
    EXPECT_FALSE(handle->control(playersim::StartCmd, zeros, 8, out, 1, 300));
    EXPECT_NE(player->log().find("control request stalled as asked"), std::string::npos);
    // The stall is used up by one request, so the same request is now answered. EndCmd then closes
    // the exchange that this StartCmd opened.
    EXPECT_TRUE(handle->control(playersim::StartCmd, zeros, 8, out, 1, 5000));
    EXPECT_TRUE(handle->control(playersim::EndCmd, zeros, 8, out, 1, 5000));
    handle.reset();

    // The n-th request: an identify is start, write, read, end.
    EXPECT_EQ(player->ctl("fail-nth 2").status, 0);
    // The count starts at the ctl command, so 2 falls inside this identify and spoils it. The
    // fault is then spent, and the next identify gets through.
    EXPECT_EQ(playerlink::B_Invoke(link), 0xFF);
    EXPECT_EQ(playerlink::B_Invoke(link), 3);

    // Damaged replies.
    EXPECT_EQ(player->ctl("corrupt many-records 256").status, 0);
    // No file was sent to the internal memory in this test, so the 256 records come from the fault
    // alone. The listing still counts as well formed, unlike the one after it.
    const Listing many = listMemory(link, Memory::Internal);
    EXPECT_TRUE(many.ok);
    EXPECT_EQ(many.records.size(), 256u);
    EXPECT_EQ(player->ctl("corrupt wrong-v 72").status, 0);
    EXPECT_FALSE(listMemory(link, Memory::Internal).ok);

    const auto status = player->ctl("status");
    EXPECT_EQ(status.status, 0);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(status.out.rfind("ok cable in, card inserted", 0), 0u) << status.out << status.err;
    const auto wrong = player->ctl("corrupt nonsense");
    // The exit status tells the cases apart: 0 when the player answers ok, 1 when it answers with
    // an error. The PlayersimCtl tests below expect 2 where ctl itself gives up on the listener.
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.out.rfind("error", 0), 0u) << wrong.out << wrong.err;
}

// The empty device path makes the runner leave out --device, so the player has only the
// environment to find its path in. The fixture's link uses the same path and so reaches it.
TEST_F(Playersim, DefaultsTheDevicePathAndMemoriesAndStartsWithoutACard) {
    // No --device: the path comes from VEXLINK_DEVICE; no sizes: the default memories.
    RunningPlayersim player(testsupport::builtProgram("playersim/server/playersim"), dir.path(), "", {"--no-card"},
                            {"VEXLINK_DEVICE=" + device});
    ASSERT_TRUE(player.ready()) << player.log();
    EXPECT_EQ(playerlink::B_Invoke(link), 1);
    // Starting without a card creates no image for one; the insert below does, at the default size
    // of 64 << 20 = 67108864 bytes.
    EXPECT_FALSE(std::filesystem::exists(dir.file("card.img")));
    const Listing internal = listMemory(link, Memory::Internal);
    // The image file is 128 << 20 = 134217728 bytes, but the total the link reports is only held
    // to a lower bound, as the volume's own tables take part of the file.
    EXPECT_GT(internal.total, 100000000u);
    EXPECT_EQ(std::filesystem::file_size(dir.file("internal.img")), 128u << 20);

    const auto inserted = player.ctl("insert");
    EXPECT_EQ(inserted.status, 0) << inserted.out << inserted.err;
    EXPECT_EQ(playerlink::B_Invoke(link), 3);
    EXPECT_EQ(std::filesystem::file_size(dir.file("card.img")), 64u << 20);
    EXPECT_EQ(player.stop(SIGINT), 0);
    EXPECT_TRUE(fsckImage(dir.file("card.img")).clean);
}

TEST_F(Playersim, RefusesASecondPlayerOnTheSamePath) {
    auto first = startPlayer();
    // The second player gets a folder of its own, so the device path is the only thing the two
    // share and the only reason to refuse.
    testsupport::TempDir other;
    RunningPlayersim second(testsupport::builtProgram("playersim/server/playersim"), other.path(), device,
                            SmallMemories);
    // Signal 0 delivers nothing, so the 1 is the program's own exit status. ready() is not asked,
    // because the first player's socket is at this path and could be taken for the second's.
    EXPECT_EQ(second.stop(0), 1);  // it has already ended
    EXPECT_NE(second.log().find("another player already serves"), std::string::npos) << second.log();
    // The refused player must leave the socket it found in place, or the first could no longer be
    // reached.
    EXPECT_EQ(playerlink::B_Invoke(link), 3);
}

TEST_F(Playersim, ASecondPlayerOnTheSameImagesRefusesToStart) {
    auto first = startPlayer();
    const Bytes before = patternBytes(20000, 1);
    ASSERT_TRUE(sendFile(link, Memory::Internal, NewFile{"before.mp3"}, before));

    // Another device, the same folder: the images are the first player's.
    RunningPlayersim second(testsupport::builtProgram("playersim/server/playersim"), dir.path(),
                            dir.file("sock/Vexlink1"), SmallMemories);
    // This device path is the second player's alone, so no other socket can make it look ready.
    EXPECT_FALSE(second.ready());
    // A death by signal would give -1; the 1 shows that the program ended by itself.
    EXPECT_EQ(second.stop(SIGTERM), 1);
    const std::string refusal =
        dir.file("internal.img") + " is in use by another playersim (pid " + std::to_string(first->pid()) + ")";
    EXPECT_NE(second.log().find(refusal), std::string::npos) << second.log();
    EXPECT_FALSE(std::filesystem::exists(dir.file("sock/Vexlink1")));

    // The first goes on serving as if nothing had happened.
    const Bytes after = patternBytes(30000, 2);
    // Both memories are used after the refusal: a new file goes to the card, and the internal
    // listing must still hold just the one sent before.
    ASSERT_TRUE(sendFile(link, Memory::Card, NewFile{"after.mp3"}, after));
    EXPECT_EQ(listMemory(link, Memory::Internal).records.size(), 1u);
    EXPECT_EQ(first->stop(SIGINT), 0);
    for (const char* image : {"internal.img", "card.img"}) {
        const FsckReport fsck = fsckImage(dir.file(image));
        EXPECT_TRUE(fsck.clean) << image << "\n" << fsck.output;
    }
    EXPECT_EQ(mcopyOut(dir.file("internal.img"), "before.mp3"), before);
    EXPECT_EQ(mcopyOut(dir.file("card.img"), "after.mp3"), after);
}

// In a folder others can write, a link planted as an image must not make the player create
// or write a memory where it points: a link, dangling or not, is refused and not followed.
TEST_F(Playersim, RefusesImagesThatAreSymbolicLinks) {
    for (const bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to an image");
        testsupport::TempDir folder;
        // The target has a folder of its own, so a file appearing there can only mean that the
        // link was followed.
        testsupport::TempDir elsewhere;
        const std::string target = elsewhere.file("target.img");
        if (!dangling)
            makeImage(target, 8u << 20, 4096);
        // file_size throws for a missing file, so the dangling case takes 0 instead. The real
        // target is an image with 4096-byte clusters, which the player would accept if it were not
        // behind a link.
        const auto targetBytes = dangling ? 0 : std::filesystem::file_size(target);
        std::filesystem::create_symlink(target, folder.file("internal.img"));
        // Planted by another user, whom the refusal names.
        const bool planted = ::getuid() == 0 && ::lchown(folder.file("internal.img").c_str(), 65534, 65534) == 0;

        RunningPlayersim player(testsupport::builtProgram("playersim/server/playersim"), folder.path(),
                                folder.file("sock/Vexlink0"), SmallMemories);
        EXPECT_FALSE(player.ready());
        EXPECT_EQ(player.stop(SIGTERM), 1);
        EXPECT_NE(player.log().find(folder.file("internal.img") + " is a symbolic link"), std::string::npos)
            << player.log();
        // Only root can give the link to another user, so a run as anyone else checks the refusal
        // without the name. lchown changes the owner of the link itself, not of its target.
        if (planted) {
            EXPECT_NE(player.log().find("(held by user nobody (65534))"), std::string::npos) << player.log();
        }
        // exists follows the link's target path: the dangling one must still lead nowhere, and the
        // real one must still be there.
        EXPECT_EQ(std::filesystem::exists(target), !dangling);
        if (!dangling) {
            EXPECT_EQ(std::filesystem::file_size(target), targetBytes);
        }
    }
}

TEST_F(Playersim, RefusesImagesWhoseMemoryTheProgramCannotUse) {
    // The text shared by the two cluster cases; each puts its number in front, as in "512-byte
    // clusters; ...".
    const std::string clusters =
        "-byte clusters; a cluster is a power of two from 4K to 64K bytes (the program moves whole clusters in "
        "4096-byte blocks)";
    struct Case {
        const char* image;
        std::uint64_t sizeBytes;
        std::uint32_t clusterBytes;
        std::string reason;  // follows "<image path> has "
    };
    // Each case breaks one rule only. The third has 64K clusters, the largest allowed, but 5 << 30
    // = 5368709120 bytes, past the 4294967295 that 32 bits can hold. The ull suffix matters, as
    // that product does not fit an int either.
    const std::vector<Case> cases = {
        {"internal.img", 8u << 20, 512, "512" + clusters},
        {"card.img", 4u << 20, 2048, "2048" + clusters},
        {"internal.img", 5ull << 30, 64u << 10,
         "5368709120 bytes; a memory is at most 4294967295 bytes (the program reads its total and free bytes as "
         "32-bit numbers)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image + std::string(" ") + std::to_string(c.sizeBytes));
        testsupport::TempDir folder;
        makeImage(folder.file(c.image), c.sizeBytes, c.clusterBytes);

        RunningPlayersim player(testsupport::builtProgram("playersim/server/playersim"), folder.path(),
                                folder.file("sock/Vexlink0"), SmallMemories);
        EXPECT_FALSE(player.ready());
        EXPECT_EQ(player.stop(SIGTERM), 1);
        const std::string refusal = folder.file(c.image) + " has " + c.reason;
        EXPECT_NE(player.log().find("cannot start: " + refusal), std::string::npos) << player.log();
        // The refused image keeps its size although --internal-size and --card-size ask for
        // others, and it stays clean: refusing comes before any repair, resizing or formatting.
        EXPECT_EQ(std::filesystem::file_size(folder.file(c.image)), c.sizeBytes);
        const FsckReport fsck = fsckImage(folder.file(c.image));
        EXPECT_TRUE(fsck.clean) << fsck.output;
    }
}

TEST_F(Playersim, RefusesToInsertACardTheProgramCannotUse) {
    auto player = startPlayer({"--internal-size", "8M", "--no-card"});
    // Made while the player is already running, so the image is examined at the insert and not at
    // the start.
    makeImage(dir.file("card.img"), 4u << 20, 1024);

    const auto inserted = player->ctl("insert");
    EXPECT_EQ(inserted.status, 1);
    const std::string refusal = dir.file("card.img") + " has 1024-byte clusters; a cluster is a power of two";
    // The same reason reaches both sides: whoever ran ctl, in its output, and the player's log.
    // The player itself keeps running, with the internal memory alone.
    EXPECT_NE(inserted.out.find(refusal), std::string::npos) << inserted.out << inserted.err;
    EXPECT_NE(player->log().find("card: cannot be inserted: " + refusal), std::string::npos) << player->log();
    EXPECT_EQ(playerlink::B_Invoke(link), 1);

    // A card of 4K clusters goes in.
    std::filesystem::remove(dir.file("card.img"));
    // 4096 bytes is the lower end of the accepted range.
    makeImage(dir.file("card.img"), 4u << 20, 4096);
    EXPECT_EQ(player->ctl("insert").status, 0);
    EXPECT_EQ(playerlink::B_Invoke(link), 3);
}

namespace {

// A listener at `path` that accepts one connection and then runs `serve` on it, in a
// process of its own running as `uid`; ends with the number of bytes it was sent (at most
// 255), read until the other side closes or for two seconds.
pid_t controlListener(const std::string& path, uid_t uid, int ready, void (*serve)(int)) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // The group goes first: once the process has given up root by setuid, it may no longer change
    // its group. Both happen before listening, so that the socket belongs to the other user.
    if (uid != ::getuid() && (::setgid(uid) != 0 || ::setuid(uid) != 0))
        ::_exit(255);
    std::string error;
    const platform::UniqueFd listener = playersim::listenAt(path, &error);
    if (!listener)
        ::_exit(255);
    ::chmod(path.c_str(), 0777);
    ::fcntl(listener.get(), F_SETFL, ::fcntl(listener.get(), F_GETFL) & ~O_NONBLOCK);  // wait in accept
    // Written only once the socket is listening and open to everyone, so a parent that has read
    // this byte can connect at once.
    [[maybe_unused]] const ssize_t w = ::write(ready, "r", 1);
    const int peer = ::accept(listener.get(), nullptr, nullptr);
    if (serve)
        serve(peer);
    int received = 0;
    // The limit holds for each recv, not for the whole loop. A silent peer makes recv give -1
    // after two seconds and a closed one gives 0, and either ends the count.
    timeval wait{2, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char byte = 0;
    while (received < 255 && ::recv(peer, &byte, 1, 0) == 1)
        ++received;
    ::_exit(received);
}

int endOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // For a controlListener child this is the number of bytes it was sent; -1 means it died by a
    // signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// `playersim ctl` talks only to a player of its own user.
TEST(PlayersimCtl, RefusesAnotherUsersListener) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to serve a socket as another user";
    testsupport::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string playersim = testsupport::builtProgram("playersim/server/playersim");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    const std::string device = dir.file("Vexlink0");
    // With no serve function the listener only counts. It runs as the other user, which is why the
    // folder was opened to everyone: it has to create its socket there.
    const pid_t other = controlListener(device + ".ctl", 65534, ready[1], nullptr);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const testsupport::ProgramRun refused = testsupport::runProgram({playersim, "ctl", "--device", device, "format"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(device + ".ctl is served by user nobody (65534); nothing was sent"), std::string::npos)
        << refused.err;
    // The listener waits in accept until someone connects, so 0 says that ctl did connect, saw
    // whose socket it was and left without sending anything.
    EXPECT_EQ(endOf(other), 0) << "the other user's listener was sent the command";
    ::close(ready[0]);
    ::close(ready[1]);
}

// An answer without end does not make `playersim ctl` grow: it gives up past a player's
// longest answer.
TEST(PlayersimCtl, GivesUpOnAnAnswerWithoutEnd) {
    testsupport::TempDir dir;
    const std::string playersim = testsupport::builtProgram("playersim/server/playersim");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    const std::string flooding = dir.file("Vexlink1");
    // The lambda captures nothing, which lets it convert to the plain function pointer
    // controlListener takes.
    const pid_t flood = controlListener(flooding + ".ctl", ::getuid(), ready[1], [](int peer) {
        const std::string lots(1 << 16, 'x');
        // Up to 64 x 65536 = 4194304 bytes, 64 times the longest answer ctl accepts. When ctl
        // hangs up, MSG_NOSIGNAL turns the broken connection into a failed send that ends the
        // loop, instead of a SIGPIPE that would kill the child.
        for (int i = 0; i < 64; ++i)
            if (::send(peer, lots.data(), lots.size(), MSG_NOSIGNAL) < 0)
                break;
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const testsupport::ProgramRun flooded = testsupport::runProgram({playersim, "ctl", "--device", flooding, "status"});
    // Called to collect the child; how many bytes it received does not matter here.
    endOf(flood);
    EXPECT_EQ(flooded.status, 2);
    EXPECT_NE(flooded.err.find("is longer than 65536 bytes"), std::string::npos) << flooded.err;
    ::close(ready[0]);
    ::close(ready[1]);
}

// A device path another user serves is refused at start, naming that user.
TEST(PlayersimStart, RefusesADevicePathAnotherUserServesAndNamesThem) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to serve a socket as another user";
    testsupport::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string device = dir.file("Vexlink0");
    // Here the listener sits on the device path itself, not on the control socket beside it.
    const pid_t other = controlListener(device, 65534, ready[1], nullptr);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // The images get a folder apart from the one opened to everyone, so the other user's socket is
    // the only thing in this player's way.
    testsupport::TempDir images;
    RunningPlayersim refused(testsupport::builtProgram("playersim/server/playersim"), images.path(), device,
                             SmallMemories);
    EXPECT_EQ(refused.stop(0), 1);  // it has already ended
    EXPECT_NE(refused.log().find(device + " is served by user nobody (65534)"), std::string::npos) << refused.log();
    endOf(other);
    ::close(ready[0]);
    ::close(ready[1]);
}
