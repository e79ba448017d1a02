// SPDX-License-Identifier: GPL-3.0-or-later
// playerdesk-cli convert on real voice files, without a player: MP3 files beside the voice
// files as ffprobe reads them, each file it cannot take skipped with its reason, an output
// that exists left alone, and Ctrl-C stopping the conversion without leaving a file.

#include "CliRig.h"
#include "VoiceFolder.h"
#include "support/FileBytes.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

using namespace clitest;
using testsupport::ProgramRun;
using testsupport::StartedProgram;
using voicetest::probeMp3;
using voicetest::VoiceFolder;

namespace {

// Milliseconds handed to waitUntil as the limit while a test polls for the converter to open its
// outputs.
constexpr int WaitMs = 20000;
// Length of one MPEG-1 Layer III frame, 1152 samples at 44100 Hz or about 0.026 s. An MP3 is made
// of whole frames, so a duration is compared with this tolerance and not exactly.
constexpr double FrameSeconds = 1152.0 / 44100;

std::vector<std::string> convertArgv(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {testsupport::builtProgram("cli/playerdesk-cli"), "convert"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// How many files without a name `pid` is writing in `folder` (outputs being converted).
int unnamedFilesWritten(pid_t pid, const std::string& folder) {
    int count = 0;
    // The error_code overloads turn a lost race into a non-match: if the process has gone, the
    // iterator starts at its end and the count is 0; if a descriptor closes before its link is
    // read, the target is empty and fails the prefix test.
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
        // Linux shows an open file without a name as a link such as "<folder>/#123 (deleted)". The
        // voice file being read sits in the same folder but lacks that suffix, so it is not
        // counted. The added slash keeps a sibling folder whose name merely starts the same from
        // matching.
        if (target.rfind(folder + "/", 0) == 0 && target.find("(deleted)") != std::string::npos)
            ++count;
    }
    return count;
}

// Waits until `convert` is writing `outputs` MP3 files (without names yet) in `folder`.
bool writingOutputs(const StartedProgram& convert, const VoiceFolder& folder, int outputs) {
    // The count must equal `outputs` at one moment. With 2, both conversions have to hold their
    // files open together, which shows they run in parallel.
    return StartedProgram::waitUntil([&] { return unnamedFilesWritten(convert.pid(), folder.path()) == outputs; },
                                     WaitMs);
}

}  // namespace

TEST(CliConvert, ConvertsEachVoiceFileBesideItAndSkipsTheOthersWithTheirReasons) {
    VoiceFolder folder;
    const std::string a = folder.voiceFile("a.g726", 2.0);
    const std::string b = folder.voiceFile("B.G726", 1.5);
    const std::string c = folder.voiceFile("c.g726", 1.0);
    // This occupies the output name of c.g726. The content is compared after the run, because a
    // rewritten file would still have the right name.
    testsupport::writeFileText(folder.file("c.g726.mp3"), "kept");
    testsupport::writeFileText(folder.file("notes.txt"), "text");

    const ProgramRun run =
        testsupport::runProgram(convertArgv({a, folder.file("notes.txt"), b, folder.file("missing.g726"), c,
                                             "--samplerate", "22050", "--channels", "1", "--bitrate", "48"}));

    // The status is 1 although two files were converted: a skipped file is enough to make it
    // non-zero.
    EXPECT_EQ(run.status, 1) << run.err;
    // 22050 Hz is one of the low sampling rates of MPEG-2 Layer III; MPEG-1 starts at 32000 Hz.
    EXPECT_TRUE(contains(run.err, "MPEG-2 Layer III, 22050 Hz, mono, 48 kbit/s CBR")) << run.err;
    // The skipped files are reported in the order of the command line, not grouped with the
    // converted ones between them.
    EXPECT_TRUE(contains(run.err, "2 converted, 3 skipped: " + folder.file("notes.txt") +
                                      " is not a voice file (.g726); " + folder.file("missing.g726") +
                                      " does not exist; " + c + " output " + c + ".mp3 exists"))
        << run.err;
    EXPECT_EQ(testsupport::readFileText(folder.file("c.g726.mp3")), "kept");
    // The list is compared whole, so an output for a skipped file would fail here too. "B.G726"
    // comes before "a.g726" because upper case sorts first by byte value.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"B.G726", "B.G726.mp3", "a.g726", "a.g726.mp3", "c.g726",
                                                        "c.g726.mp3", "notes.txt"}));
    const struct {
        std::string path;
        double seconds;
    } outputs[] = {{a + ".mp3", 2.0}, {b + ".mp3", 1.5}};
    for (const auto& out : outputs) {
        SCOPED_TRACE(out.path);
        const voicetest::Mp3Probe probe = probeMp3(out.path);
        // The other fields mean something only after a successful probe, so an error ends the test
        // here.
        ASSERT_EQ(probe.error, "");
        EXPECT_EQ(probe.sampleRate, 22050);
        EXPECT_EQ(probe.channels, 1);
        EXPECT_EQ(probe.bitRate, 48000);
        // Subtracting the start time leaves the length of the sound itself. The tolerance is again
        // one frame: MPEG-2 Layer III has 576 samples in it, which at 22050 Hz is about 0.026 s.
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
    // This is what shows that --g726-rate was used: 3 s at 16 kbit/s is 6000 bytes, which read at
    // 32 kbit/s would last 1.5 s, far outside the tolerance.
    EXPECT_NEAR(probe.duration - probe.startTime, 3.0, FrameSeconds);
    EXPECT_EQ(probe.sampleRate, 44100);
    // A variable bit rate depends on the sound, so there is no exact figure to expect and the
    // average is checked against a range.
    EXPECT_GT(probe.bitRate, 0);
    EXPECT_LE(probe.bitRate, 192000);
}

TEST(CliConvert, CtrlCStopsTheConversionLeavesNoFileAndConvertsNothingAfter) {
    VoiceFolder folder;
    // Five minutes of voice keep the conversion busy long enough for the signal to arrive while it
    // runs.
    const std::string longVoice = folder.voiceFile("long.g726", 300);
    const std::string after = folder.voiceFile("after.g726", 1);

    // One job keeps after.g726 waiting behind the long file, so the summary must tell a conversion
    // that was stopped from one that never began.
    StartedProgram convert(convertArgv({longVoice, after, "--jobs", "1"}));
    // The conversion is writing once it holds its output, a file without a name yet.
    ASSERT_TRUE(writingOutputs(convert, folder, 1)) << convert.errorSoFar();
    // The signal is sent after the output was seen open. Sent earlier, it could end the program
    // before there was any output to clean up, and the test would prove nothing.
    convert.signal(SIGINT);
    const ProgramRun run = convert.finish();

    // 128 plus the signal number is how shells report a program ended by a signal: 130 for SIGINT.
    EXPECT_EQ(run.status, 128 + SIGINT) << run.err;
    EXPECT_TRUE(contains(run.err, "cancelling...")) << run.err;
    // A conversion interrupted midway counts as failed, while the file still waiting is listed
    // apart as not converted.
    EXPECT_TRUE(contains(run.err, "0 converted, 1 failed: " + longVoice + " cancelled")) << run.err;
    EXPECT_TRUE(contains(run.err, "1 not converted: " + after + " (cancelled)")) << run.err;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"after.g726", "long.g726"}));
}

TEST(CliConvert, ABatchInParallelGivesTheSameBytesAsOneAtATimeInTheOrderNamed) {
    VoiceFolder folder;
    std::vector<std::string> voices;
    // The names are given out of alphabetical order, so voices[1] is a.g726 and voices[2] is
    // c.g726 in the run with a failure below.
    for (const char* name : {"d.g726", "a.g726", "c.g726", "b.g726"})
        voices.push_back(folder.voiceFile(name, 2.5));
    // Separate folders keep the second run from finding the outputs of the first and skipping them
    // as existing.
    std::filesystem::create_directory(folder.file("one"));
    std::filesystem::create_directory(folder.file("four"));
    std::vector<std::string> oneAtATime = voices, fourAtOnce = voices;
    oneAtATime.insert(oneAtATime.end(), {"--jobs", "1", "--output-dir", folder.file("one")});
    fourAtOnce.insert(fourAtOnce.end(), {"--jobs", "4", "--output-dir", folder.file("four")});

    const ProgramRun one = testsupport::runProgram(convertArgv(oneAtATime));
    const ProgramRun four = testsupport::runProgram(convertArgv(fourAtOnce));

    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(four.status, 0) << four.err;
    EXPECT_TRUE(contains(four.err, "4 converted")) << four.err;
    for (const char* name : {"a.g726.mp3", "b.g726.mp3", "c.g726.mp3", "d.g726.mp3"}) {
        SCOPED_TRACE(name);
        const std::string bytes = testsupport::readFileText(folder.file(std::string("one/") + name));
        // Two empty or nearly empty outputs would also compare equal, so a minimum size is
        // required before the bytes are compared.
        EXPECT_GT(bytes.size(), 10000U);
        EXPECT_EQ(testsupport::readFileText(folder.file(std::string("four/") + name)), bytes);
    }
    // Nothing beside the voice files: the outputs went into the folders.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.g726", "b.g726", "c.g726", "d.g726", "four", "one"}));

    // A failure among them comes in its place, once, with its cause and no error number.
    testsupport::writeFileText(folder.file("empty.g726"), "");
    // The folder "four" still holds the outputs of the parallel run, so both good voices are
    // skipped while the file between them fails.
    const ProgramRun failing = testsupport::runProgram(
        convertArgv({voices[1], folder.file("empty.g726"), voices[2], "--output-dir", folder.file("four")}));
    EXPECT_EQ(failing.status, 1);
    // The two skipped files are not neighbours on the command line, yet they share one cause and
    // are named under it together.
    EXPECT_TRUE(contains(
        failing.err, "0 converted, 2 skipped: 2 files have an output that exists: " + voices[1] + " and " + voices[2]))
        << failing.err;
    EXPECT_TRUE(contains(failing.err, "1 failed: " + folder.file("empty.g726") +
                                          " Invalid file format: " + folder.file("empty.g726") + ": the file is empty"))
        << failing.err;
    // The first and last positions agree when the text occurs once. They would also agree if it
    // were absent, which the check above rules out.
    EXPECT_EQ(failing.err.find("the file is empty"), failing.err.rfind("the file is empty")) << failing.err;
    // The spaces make this match a number standing alone, not digits that happen to be part of a
    // path.
    EXPECT_FALSE(contains(failing.err, " 321 ")) << failing.err;
}

TEST(CliConvert, CtrlCDuringAParallelBatchStopsEveryConversionAndLeavesNothing) {
    VoiceFolder folder;
    const std::string first = folder.voiceFile("first.g726", 300);
    for (const char* name : {"second.g726", "third.g726"})
        std::filesystem::copy_file(first, folder.file(name));

    // Three files for two jobs: two are being converted when the signal comes and the third is
    // still waiting, so both kinds of cancelled file appear in the summary.
    StartedProgram convert(convertArgv({first, folder.file("second.g726"), folder.file("third.g726"), "--jobs", "2"}));
    ASSERT_TRUE(writingOutputs(convert, folder, 2)) << convert.errorSoFar();
    convert.signal(SIGINT);
    const ProgramRun run = convert.finish();

    EXPECT_EQ(run.status, 128 + SIGINT) << run.err;
    EXPECT_TRUE(contains(run.err, "0 converted, 2 failed: 2 files cancelled: " + first + " and " +
                                      folder.file("second.g726") + ", 1 not converted: " + folder.file("third.g726") +
                                      " (cancelled)"))
        << run.err;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"first.g726", "second.g726", "third.g726"}));
}

TEST(CliConvert, AKillMidConversionLeavesNothingVisible) {
    VoiceFolder folder;
    const std::string voice = folder.voiceFile("memo.g726", 300);
    StartedProgram convert(convertArgv({voice}));
    ASSERT_TRUE(writingOutputs(convert, folder, 1)) << convert.errorSoFar();
    // SIGKILL cannot be caught, so no cleanup code runs. Nothing is left because the output has no
    // name yet, and the system frees such a file when its last descriptor closes.
    convert.signal(SIGKILL);
    convert.finish();
    std::vector<std::string> hidden;
    // The folder is read directly, which also returns names beginning with a dot, so a hidden
    // temporary file would be found.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        hidden.push_back(entry.path().filename().string());
    EXPECT_EQ(hidden, std::vector<std::string>{"memo.g726"});
}

TEST(CliConvert, OnlyNamesEndingInG726AreTakenEachOnceAndAnyLegalOutputNameWorks) {
    VoiceFolder folder;
    const std::string voice = folder.voiceFile("memo.g726", 1.0);
    // The longest names: a 250-byte voice name gives a 254-byte output name; a 252-byte one
    // would need 256 bytes.
    const std::string longest = folder.file(std::string(245, 'v') + ".g726");
    // 247 + 5 for ".g726" is 252 bytes, a legal name, but ".mp3" makes it 256, past the usual
    // Linux limit of 255 bytes for a name. The one above ends at 254.
    const std::string tooLong = folder.file(std::string(247, 'w') + ".g726");
    // All copies hold the same valid voice data, so only their names can decide what happens to
    // them.
    for (const std::string& copy :
         {folder.file("a.g726.mp3"), folder.file("b.g726.bak"), folder.file("UPPER.G726"), longest, tooLong})
        std::filesystem::copy_file(voice, copy);

    const ProgramRun run = testsupport::runProgram(
        convertArgv({folder.file("a.g726.mp3"), folder.file("b.g726.bak"), folder.file("UPPER.G726"), voice, longest,
                     tooLong, folder.file("./memo.g726")}));

    EXPECT_EQ(run.status, 1) << run.err;
    // `file` merely labels a failure. The counts cover seven arguments: UPPER.G726, memo.g726 and
    // the longest name are converted; two wrong endings, one name too long and the repeated
    // memo.g726 are skipped.
    const struct {
        std::string file;
        std::string said;
    } expected[] = {
        {"not voice files",
         "2 files are not voice files (.g726): " + folder.file("a.g726.mp3") + " and " + folder.file("b.g726.bak")},
        {"too long", tooLong + " output " + tooLong + ".mp3 has a name or path too long for the system"},
        {"named twice", folder.file("./memo.g726") + " is named twice (converted once)"},
        {"the count", "3 converted, 4 skipped"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(contains(run.err, e.said)) << e.file << ": " << run.err;
    // The second spelling of memo.g726 must be recognised as the same file, not be refused because
    // the first one's output is already there.
    EXPECT_FALSE(contains(run.err, " exists")) << run.err;
    for (const std::string& output : {folder.file("UPPER.G726.mp3"), voice + ".mp3", longest + ".mp3"})
        EXPECT_TRUE(std::filesystem::exists(output)) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.g726.mp3.mp3")));
}

// A voice file named like an option is a name after "--"; the options before it still count
// and every word after it is a file.
TEST(CliConvert, FilesThatBeginWithADashAreNamesAfterTheSeparator) {
    VoiceFolder folder;
    folder.voiceFile("-memo.g726", 0.5);
    // The program runs inside the folder so that the file can be given by its bare name; a full
    // path would begin with a slash, not a dash.
    const ProgramRun run =
        runIn(folder.path(), convertArgv({"--jobs", "1", "--channels", "1", "--", "-memo.g726", "--title"}));

    EXPECT_EQ(run.status, 1) << run.err;
    // --title is normally an option that takes a value. After the separator it is just a file name
    // with the wrong ending.
    EXPECT_TRUE(contains(run.err, "1 converted, 1 skipped: --title is not a voice file (.g726)")) << run.err;
    const voicetest::Mp3Probe probe = probeMp3(folder.file("-memo.g726.mp3"));
    ASSERT_EQ(probe.error, "");
    EXPECT_EQ(probe.channels, 1);
}

TEST(CliConvert, TagsAreWrittenAndReadBack) {
    VoiceFolder folder;
    const std::string voice = folder.voiceFile("memo.g726", 1.0);
    const ProgramRun run =
        testsupport::runProgram(convertArgv({voice, "--title", "회의 메모", "--artist", "Kim", "--album", "Memos",
                                             "--year", "2026", "--genre", "101", "--comment", "first take"}));
    ASSERT_EQ(run.status, 0) << run.err;

    // ffprobe is asked for the container's tags alone and prints them as TAG:name=value lines, so
    // what is compared is what another program reads from the file.
    const ProgramRun probe = testsupport::runProgram({"ffprobe", "-v", "error", "-show_entries", "format_tags", "-of",
                                                      "default=noprint_wrappers=1", voice + ".mp3"});
    ASSERT_EQ(probe.status, 0) << probe.err;
    // Two tags come back in another form: the year under the name "date", and genre 101 as
    // "Speech", its name in the ID3 genre list. The Korean title checks that text outside ASCII
    // survives.
    for (const char* tag : {"TAG:title=회의 메모", "TAG:artist=Kim", "TAG:album=Memos", "TAG:date=2026",
                            "TAG:genre=Speech", "TAG:comment=first take"})
        EXPECT_TRUE(contains(probe.out, tag)) << tag << " in " << probe.out;
}
