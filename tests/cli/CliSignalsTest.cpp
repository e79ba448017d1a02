// SPDX-License-Identifier: GPL-3.0-or-later
// playerdesk-cli and the signals people send it: Ctrl-C, SIGTERM and SIGHUP cancel a
// transfer and end it with 128 + the signal, leaving no partial file (nor does a kill); a
// format cannot be cut short and says so.

#include "CliRig.h"
#include "support/FatImageTools.h"
#include "support/FileBytes.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

using namespace clitest;
using testsupport::fsckFindings;
using testsupport::mdirNames;
using testsupport::ProgramRun;
using testsupport::StartedProgram;

namespace {

// Large enough that a transfer is still running when the test acts on it.
const std::vector<std::string> RoomyMemories = {"--internal-size", "128M", "--card-size", "8M"};
constexpr std::size_t BigFile = 96u << 20;
constexpr int WaitMs = 20000;

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::size_t countOf(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(CliSignals, SigtermOrAKillDuringGetLeavesNoFileBehind) {
    PlayerForCli player(RoomyMemories);
    testsupport::TempDir pc;
    testsupport::writeFileText(pc.file("big.bin"), patterned(BigFile, 1));
    ASSERT_EQ(player.cli({"put", pc.file("big.bin")}).status, 0);

    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        testsupport::TempDir back;
        const std::size_t readsBefore = countOf(player.log(), "read BIG     .BIN");
        StartedProgram get(player.cliArgv({"get", "big.bin", "--to", back.path()}));
        // The data are arriving once the player has begun to send them.
        ASSERT_TRUE(
            StartedProgram::waitUntil([&] { return countOf(player.log(), "read BIG     .BIN") > readsBefore; }, WaitMs))
            << player.log();
        get.signal(signal);
        const ProgramRun run = get.finish();

        if (signal == SIGTERM) {
            EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
            EXPECT_TRUE(contains(run.err, "cancelling...")) << run.err;
            EXPECT_TRUE(contains(run.err, "0 copied, 1 failed: big.bin cancelled")) << run.err;
        }
        // Not even a hidden temporary file: it had no name while the data arrived.
        EXPECT_EQ(folderNames(back.path()), std::vector<std::string>{});
        EXPECT_EQ(player.cli({"ls"}).status, 0);  // the player still serves
    }
}

TEST(CliSignals, CtrlCDuringPutCancelsAndTheNextFilesAreNotSent) {
    PlayerForCli player(RoomyMemories);
    testsupport::TempDir pc;
    testsupport::writeFileText(pc.file("big.bin"), patterned(BigFile, 2));
    testsupport::writeFileText(pc.file("after.bin"), patterned(1000, 3));

    StartedProgram put(player.cliArgv({"put", pc.file("big.bin"), pc.file("after.bin")}));
    ASSERT_TRUE(StartedProgram::waitUntil([&] { return contains(player.log(), "write big"); }, WaitMs)) << player.log();
    put.signal(SIGINT);
    const ProgramRun run = put.finish();

    EXPECT_EQ(run.status, 128 + SIGINT) << run.err;
    EXPECT_TRUE(contains(run.err, "cancelling...")) << run.err;
    EXPECT_TRUE(contains(run.err, "0 copied, 1 failed: " + pc.file("big.bin") + " cancelled")) << run.err;
    EXPECT_TRUE(contains(run.err, "1 not copied: " + pc.file("after.bin") + " (cancelled)")) << run.err;
    EXPECT_EQ(mdirNames(player.image("internal")), std::vector<std::string>{});
    EXPECT_EQ(fsckFindings(player.image("internal")), std::vector<std::string>{});
}

TEST(CliSignals, CtrlCDuringAFormatSaysItCannotBeInterruptedAndTheFormatFinishes) {
    PlayerForCli player;
    testsupport::TempDir pc;
    testsupport::writeFileText(pc.file("song.mp3"), patterned(5000, 4));
    ASSERT_EQ(player.cli({"put", pc.file("song.mp3")}).status, 0);

    StartedProgram format(player.cliArgv({"format", "--yes"}));
    ASSERT_TRUE(StartedProgram::waitUntil([&] { return contains(format.errorSoFar(), "Formatting"); }, WaitMs));
    format.signal(SIGINT);
    const ProgramRun run = format.finish();

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.err, "the format is running and cannot be interrupted: waiting for it to finish"))
        << run.err;
    EXPECT_TRUE(contains(run.err, "Format completed")) << run.err;
    EXPECT_EQ(mdirNames(player.image("internal")), std::vector<std::string>{});
    EXPECT_EQ(fsckFindings(player.image("internal")), std::vector<std::string>{});
}
