// SPDX-License-Identifier: GPL-3.0-or-later
// playerdesk-cli convert on real voice files, without a player: MP3 files beside the voice
// files as ffprobe reads them, each file it cannot take skipped with its reason, an output
// that exists left alone, and Ctrl-C stopping the conversion without leaving a file.

#include "CliRig.h"
#include "VoiceFolder.h"
#include "support/FileBytes.h"

#include <csignal>
#include <gtest/gtest.h>

using namespace clitest;
using testsupport::ProgramRun;
using testsupport::StartedProgram;
using voicetest::probeMp3;
using voicetest::VoiceFolder;

namespace {

constexpr int WaitMs = 20000;
constexpr double FrameSeconds = 1152.0 / 44100;

std::vector<std::string> convertArgv(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {testsupport::builtProgram("cli/playerdesk-cli"), "convert"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

bool hasPartFile(const VoiceFolder& folder) {
    for (const std::string& name : folder.names())
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0)
            return true;
    return false;
}

}  // namespace

TEST(CliConvert, ConvertsEachVoiceFileBesideItAndSkipsTheOthersWithTheirReasons) {
    VoiceFolder folder;
    const std::string a = folder.voiceFile("a.g726", 2.0);
    const std::string b = folder.voiceFile("B.G726", 1.5);
    const std::string c = folder.voiceFile("c.g726", 1.0);
    testsupport::writeFileText(folder.file("c.g726.mp3"), "kept");
    testsupport::writeFileText(folder.file("notes.txt"), "text");

    const ProgramRun run =
        testsupport::runProgram(convertArgv({a, folder.file("notes.txt"), b, folder.file("missing.g726"), c,
                                             "--samplerate", "22050", "--channels", "1", "--bitrate", "48"}));

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(contains(run.err, "MPEG-2 Layer III, 22050 Hz, mono, 48 kbit/s CBR")) << run.err;
    EXPECT_TRUE(contains(run.err, "2 converted, 3 skipped: " + folder.file("notes.txt") +
                                      " is not a voice file (.g726); " + folder.file("missing.g726") +
                                      " does not exist; " + c + " output " + c + ".mp3 exists"))
        << run.err;
    EXPECT_EQ(testsupport::readFileText(folder.file("c.g726.mp3")), "kept");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"B.G726", "B.G726.mp3", "a.g726", "a.g726.mp3", "c.g726",
                                                        "c.g726.mp3", "notes.txt"}));
    const struct {
        std::string path;
        double seconds;
    } outputs[] = {{a + ".mp3", 2.0}, {b + ".mp3", 1.5}};
    for (const auto& out : outputs) {
        SCOPED_TRACE(out.path);
        const voicetest::Mp3Probe probe = probeMp3(out.path);
        ASSERT_EQ(probe.error, "");
        EXPECT_EQ(probe.sampleRate, 22050);
        EXPECT_EQ(probe.channels, 1);
        EXPECT_EQ(probe.bitRate, 48000);
        EXPECT_NEAR(probe.duration - probe.startTime, out.seconds, 576.0 / 22050);
    }
}

TEST(CliConvert, TheG726RateAndAVariableBitRateReachTheConversion) {
    VoiceFolder folder;
    // At 16 kbit/s, 3 s of voice fill as many bytes as 1.5 s at 32 kbit/s.
    const std::string voice = folder.voiceFile("memo.g726", 3.0, 16);
    const ProgramRun run = testsupport::runProgram(convertArgv({voice, "--g726-rate", "16", "--vbr", "2"}));

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.err, "G.726 16 kbit/s, 8000 Hz mono")) << run.err;
    EXPECT_TRUE(contains(run.err, "1 converted")) << run.err;
    const voicetest::Mp3Probe probe = probeMp3(voice + ".mp3");
    ASSERT_EQ(probe.error, "");
    EXPECT_NEAR(probe.duration - probe.startTime, 3.0, FrameSeconds);
    EXPECT_EQ(probe.sampleRate, 44100);
    EXPECT_GT(probe.bitRate, 0);
    EXPECT_LE(probe.bitRate, 192000);
}

TEST(CliConvert, CtrlCStopsTheConversionLeavesNoFileAndConvertsNothingAfter) {
    VoiceFolder folder;
    const std::string longVoice = folder.voiceFile("long.g726", 300);
    const std::string after = folder.voiceFile("after.g726", 1);

    StartedProgram convert(convertArgv({longVoice, after}));
    // The conversion is writing once its temporary file is there.
    ASSERT_TRUE(StartedProgram::waitUntil([&] { return hasPartFile(folder); }, WaitMs)) << convert.errorSoFar();
    convert.signal(SIGINT);
    const ProgramRun run = convert.finish();

    EXPECT_EQ(run.status, 128 + SIGINT) << run.err;
    EXPECT_TRUE(contains(run.err, "cancelling...")) << run.err;
    EXPECT_TRUE(contains(run.err, "0 converted, 1 failed: " + longVoice + " cancelled")) << run.err;
    EXPECT_TRUE(contains(run.err, "1 not converted: " + after + " (cancelled)")) << run.err;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"after.g726", "long.g726"}));
}
