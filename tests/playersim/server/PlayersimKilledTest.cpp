// SPDX-License-Identifier: GPL-3.0-or-later
// The playersim program killed outright (SIGKILL) at each write of a file's commit in
// turn, by strace's fault injection: the next start repairs the image, names it in the
// log, and the file is then whole or absent on an image fsck.fat finds clean.

#include "PlayerExchanges.h"
#include "link/PlayerLink.h"
#include "platform/SocketDeviceChannel.h"
#include "support/FatImageTools.h"
#include "support/FileBytes.h"
#include "support/ProgramRunner.h"
#include "support/TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/types.h>

using namespace simtest;
using testsupport::fsckImage;
using testsupport::FsckReport;
using testsupport::RunningPlayersim;

namespace {

const std::vector<std::string> SmallMemories = {"--internal-size", "8M", "--card-size", "4M"};
// Runs playersim under strace, which kills it with SIGKILL as it enters pwrite64 for the
// KILL_AT_WRITE-th time. A sanitized player runs without its leak check, which cannot work
// under ptrace (the other suites check the player for leaks).
const char* const KillingWrapper = R"(#!/bin/sh
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" exec strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=SIGKILL:when="$KILL_AT_WRITE" \
  "$PLAYERSIM" "$@"
)";
constexpr int MostWrites = 40;  // far more than a commit of a small file makes

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    return found;
}

// A killed player leaves its sockets behind; the next start must not be taken as ready by
// them.
void removeSockets(const std::string& device) {
    std::filesystem::remove(device);
    std::filesystem::remove(device + ".ctl");
}

// The process strace started: its only child.
pid_t tracedChild(pid_t tracer) {
    const std::string task = "/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children";
    pid_t child = -1;
    std::istringstream(testsupport::readFileText(task)) >> child;
    return child;
}

TEST(PlayersimKilled, AtEachWriteOfACommitTheNextStartRepairsTheImage) {
    ASSERT_EQ(testsupport::runTool("strace -V").status, 0) << "strace is needed (scripts/setup.sh installs it)";
    testsupport::TempDir dir;
    const std::string device = dir.file("sock/Vexlink0");
    const std::string playersim = testsupport::builtProgram("playersim/server/playersim");
    const std::string card = dir.file("card.img");
    const std::string wrapper = dir.file("killing-playersim");
    testsupport::writeFileText(wrapper, KillingWrapper);
    ::chmod(wrapper.c_str(), 0700);
    {
        RunningPlayersim first(playersim, dir.path(), device, SmallMemories);
        ASSERT_TRUE(first.ready()) << first.log();
        ASSERT_EQ(first.stop(SIGINT), 0);
    }
    const Bytes fresh = testsupport::readFileBytes(card);
    const std::string name = "a long name of three entries.mp3";
    const Bytes data = patternBytes(20000, 5);

    bool survived = false;
    int repairedStarts = 0;
    for (int write = 1; write <= MostWrites && !survived; ++write) {
        SCOPED_TRACE("killed at write " + std::to_string(write));
        testsupport::writeFileBytes(card, fresh);
        {
            removeSockets(device);
            RunningPlayersim killed(wrapper, dir.path(), device, SmallMemories,
                                    {"KILL_AT_WRITE=" + std::to_string(write), "PLAYERSIM=" + playersim});
            ASSERT_TRUE(killed.ready()) << killed.log();
            platform::SocketDeviceChannel channel{device};
            playerlink::PlayerLink link{channel, [] {}};
            survived = sendFile(link, Memory::Card, NewFile{name}, data);
            // strace ends as the player does: killed (stop gives -1 for a signal), or stopped
            // by a SIGTERM of its own (a SIGTERM to strace would not reach it).
            int status = -1;
            if (!survived) {
                status = killed.stop(0);
            } else if (const pid_t player = tracedChild(killed.pid()); player > 0) {
                ::kill(player, SIGTERM);
                status = killed.stop(0);
            } else {
                ADD_FAILURE() << "no player under strace";
                killed.stop(SIGKILL);
            }
            EXPECT_EQ(status, survived ? 0 : -1) << killed.log();
        }
        const FsckReport left = fsckImage(card);

        // The log file takes every start's lines; this start's follow the earlier ones.
        const std::size_t earlier = testsupport::readFileText(dir.file("playersim.log")).size();
        std::string log;
        {
            removeSockets(device);
            RunningPlayersim next(playersim, dir.path(), device, SmallMemories);
            ASSERT_TRUE(next.ready()) << next.log();
            ASSERT_EQ(next.stop(SIGINT), 0);
            log = next.log().substr(earlier);
        }
        const std::vector<std::string> repaired = linesWith(log, "card: repaired " + card + ": ");
        EXPECT_EQ(repaired.empty(), left.clean) << left.output << log;
        repairedStarts += repaired.empty() ? 0 : 1;
        EXPECT_EQ(linesWith(log, "internal: repaired"), std::vector<std::string>{});

        const FsckReport after = fsckImage(card);
        EXPECT_TRUE(after.clean) << after.output << log;
        const std::vector<std::string> names = testsupport::mdirNames(card);
        if (names.empty()) {
            EXPECT_FALSE(survived) << "a file whose write was answered is gone";
        } else {
            EXPECT_EQ(names, std::vector<std::string>{name});
            EXPECT_EQ(testsupport::mcopyOut(card, name), data);
        }
    }
    EXPECT_TRUE(survived) << "no run outlived its writes";
    EXPECT_GT(repairedStarts, 0) << "no kill left anything to repair";
}

}  // namespace
