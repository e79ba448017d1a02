// SPDX-License-Identifier: GPL-3.0-or-later
// A whole conversion, ours beside ffmpeg in the same run: 10 minutes of 32 kbit/s G.726
// speech to a 32 kbit/s 44100 Hz stereo MP3. Every conversion runs in a process of its own
// (ours is this program started again), so that each one's time and peak resident memory
// are its own; the runs are interleaved and the medians compared.
//
//   convert_bench [ROUNDS]     (default 3)
//
// ffmpeg is measured with the command as a user would type it, which leaves LAME at its
// default algorithm quality (3), and with -compression_level 5, the LAME quality the
// converter's normal setting uses, for the comparison at equal encoder work. LAME alone,
// encoding the same voice already decoded and resampled in memory, shows how much of the
// time is the encoder's, which no pipeline around it can save. Our peak memory is measured
// for 10 and for 30 minutes of voice: it must not grow with the length. The voice files are
// made by a child process too, so that this program stays small: a child's peak memory
// counts the memory of the parent it was started from.
//
// A batch: 8 files of 2 minutes, `playerdesk-cli convert --jobs 2` (as many conversions as
// this machine has cores) beside ffmpeg run two at a time by `xargs -P2`, interleaved, 5
// rounds: convert-batch-ratio is ffmpeg's median wall time over ours.

#include "bench/support/SpeechLike.h"
#include "soundshift/ConversionComponent.h"
#include "soundshift/G726Decoder.h"
#include "soundshift/Mp3Encoder.h"
#include "soundshift/VoiceResampler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spandsp.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int VoiceHz = 8000;
constexpr int G726BitRate = 32000;
constexpr int ShortMinutes = 10;
constexpr int LongMinutes = 30;
constexpr int DefaultRounds = 3;
constexpr char ConvertOne[] = "--convert-one";
constexpr char MakeVoice[] = "--make-voice";
constexpr char LameOnly[] = "--lame-only";
constexpr std::size_t LameBlock = 11025;  // a quarter second at 44100 Hz
constexpr int BatchFiles = 8;
constexpr int BatchMinutes = 2;
constexpr int BatchRounds = 5;
constexpr int BatchJobs = 2;

struct Run {
    int status = -1;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long peakKiB = 0;
};

Run runProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.cpuSeconds =
        usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

// `minutes` of speech-like voice as the player records it: G.726, RFC 3551 bit order.
void writeVoiceFile(const std::string& path, int minutes) {
    const std::vector<std::int16_t> voice = bench::speechLike(static_cast<std::size_t>(minutes) * 60 * VoiceHz);
    g726_state_t* encoder = g726_init(nullptr, G726BitRate, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    std::vector<std::uint8_t> words(voice.size());
    words.resize(
        static_cast<std::size_t>(g726_encode(encoder, words.data(), voice.data(), static_cast<int>(voice.size()))));
    g726_free(encoder);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size()));
}

int convertOne(const std::string& input, const std::string& output) {
    soundshift::ConversionComponent component;  // the converter's start values
    const soundshift::ConversionError error = component.ConvertFileToMp3(input, output);
    if (error)
        std::fprintf(stderr, "%d %s\n", error.number, error.description.c_str());
    return error ? 1 : 0;
}

// Decodes and resamples all of `input` first, then times LAME alone on it, in the
// converter's format; writes the seconds to `timePath`.
int lameOnly(const std::string& input, const std::string& timePath) {
    std::ifstream in(input, std::ios::binary);
    const std::vector<std::uint8_t> words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    soundshift::G726Decoder decoder(soundshift::G726Rate32);
    std::vector<std::int16_t> voice(decoder.maxSamples(words.size()));
    voice.resize(decoder.decode(words.data(), words.size(), voice.data()));
    const soundshift::Mp3Settings settings;  // the start values
    soundshift::VoiceResampler resampler(VoiceHz, settings.frequencyHz);
    std::vector<float> pcm, rest;
    resampler.process(voice.data(), voice.size(), pcm);
    resampler.finish(rest);
    pcm.insert(pcm.end(), rest.begin(), rest.end());

    soundshift::Mp3Encoder encoder(settings, nullptr);
    std::vector<std::uint8_t> mp3;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < pcm.size(); at += LameBlock) {
        mp3.clear();
        encoder.encode(pcm.data() + at, std::min(LameBlock, pcm.size() - at), mp3);
    }
    encoder.flush(mp3);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ofstream(timePath) << seconds << "\n";
    return 0;
}

double readSeconds(const std::string& path) {
    double seconds = 0;
    std::ifstream(path) >> seconds;
    return seconds;
}

struct Contender {
    const char* name;
    std::vector<std::string> argv;  // the output path last
    std::vector<Run> runs;
};

double medianWall(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.wallSeconds < b.wallSeconds; });
    return runs[runs.size() / 2].wallSeconds;
}

double medianCpu(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.cpuSeconds < b.cpuSeconds; });
    return runs[runs.size() / 2].cpuSeconds;
}

std::vector<std::string> ffmpegCommand(const std::string& input, const std::string& output, bool matchedQuality) {
    std::vector<std::string> argv = {"ffmpeg",     "-nostdin", "-v",  "error", "-y",        "-f",    "g726le",
                                     "-code_size", "4",        "-i",  input,   "-ar",       "44100", "-ac",
                                     "2",          "-b:a",     "32k", "-c:a",  "libmp3lame"};
    if (matchedQuality) {
        argv.push_back("-compression_level");
        argv.push_back("5");
    }
    argv.push_back(output);
    return argv;
}

// The batch: ours and ffmpeg's, interleaved; prints convert-batch-ratio and our peak memory.
bool measureBatch(const std::string& self, const fs::path& dir) {
    const fs::path cli = fs::path(self).parent_path().parent_path() / "cli" / "playerdesk-cli";
    const fs::path voices = dir / "batch", outputs = dir / "batch-out";
    fs::create_directories(voices);
    std::vector<std::string> files;
    const std::string first = (voices / "memo1.g726").string();
    if (runProcess({self, MakeVoice, first, std::to_string(BatchMinutes)}).status != 0)
        return false;
    for (int i = 1; i <= BatchFiles; ++i) {
        const std::string file = (voices / ("memo" + std::to_string(i) + ".g726")).string();
        if (i > 1)
            fs::copy_file(first, file);
        files.push_back(file);
    }
    std::vector<std::string> ours = {cli.string(),   "convert",       "--jobs", std::to_string(BatchJobs),
                                     "--output-dir", outputs.string()};
    ours.insert(ours.end(), files.begin(), files.end());
    const std::vector<std::string> ffmpeg = {
        "sh", "-c",
        "ls \"$0\"/*.g726 | xargs -P" + std::to_string(BatchJobs) +
            " -I{} sh -c 'ffmpeg -nostdin -v error -y -f g726le -code_size 4 -i \"$0\" -ar 44100 -ac 2 -b:a 32k "
            "-c:a libmp3lame \"$1/$(basename \"$0\").mp3\"' {} \"$1\"",
        voices.string(), outputs.string()};
    std::vector<Run> oursRuns, ffmpegRuns;
    for (int round = 0; round < BatchRounds; ++round)
        for (auto* runs : {&oursRuns, &ffmpegRuns}) {
            fs::remove_all(outputs);
            fs::create_directories(outputs);
            const Run run = runProcess(runs == &oursRuns ? ours : ffmpeg);
            if (run.status != 0) {
                std::fprintf(stderr, "the batch of %s failed with %d\n", runs == &oursRuns ? "ours" : "ffmpeg",
                             run.status);
                return false;
            }
            runs->push_back(run);
        }
    long peak = 0;
    for (const Run& r : oursRuns)
        peak = std::max(peak, r.peakKiB);
    const double oursWall = medianWall(oursRuns), ffmpegWall = medianWall(ffmpegRuns);
    std::printf("a batch of %d files of %d minutes, %d at once, %d interleaved rounds:\n", BatchFiles, BatchMinutes,
                BatchJobs, BatchRounds);
    std::printf("  ours (playerdesk-cli convert --jobs %d)   %6.2f s wall  peak %6ld KiB\n", BatchJobs, oursWall, peak);
    std::printf("  ffmpeg as typed, xargs -P%d               %6.2f s wall\n", BatchJobs, ffmpegWall);
    std::printf("convert-batch-ratio %.2f (ffmpeg / ours; goal 1.15), batch peak %ld KiB (goal under 64 MB)\n",
                ffmpegWall / oursWall, peak);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], ConvertOne) == 0)
        return convertOne(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], MakeVoice) == 0) {
        writeVoiceFile(argv[2], std::atoi(argv[3]));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], LameOnly) == 0)
        return lameOnly(argv[2], argv[3]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultRounds;
    const std::string self = fs::canonical("/proc/self/exe").string();

    std::string pattern = (fs::temp_directory_path() / "convert-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    const fs::path dir = pattern;
    const std::string short10 = (dir / "ten.g726").string(), long30 = (dir / "thirty.g726").string();
    if (runProcess({self, MakeVoice, short10, std::to_string(ShortMinutes)}).status != 0 ||
        runProcess({self, MakeVoice, long30, std::to_string(LongMinutes)}).status != 0)
        return 1;
    const std::string out = (dir / "out.mp3").string();

    std::vector<Contender> contenders = {
        {"ffmpeg, as typed (LAME quality 3)", ffmpegCommand(short10, out, false), {}},
        {"ffmpeg -compression_level 5 (LAME 5)", ffmpegCommand(short10, out, true), {}},
        {"ours (normal quality: LAME 5)", {self, ConvertOne, short10, out}, {}},
    };
    std::printf("%d minutes of 32 kbit/s G.726 to 32 kbit/s 44100 Hz stereo MP3, %d interleaved rounds\n", ShortMinutes,
                rounds);
    for (int round = 0; round < rounds; ++round)
        for (Contender& c : contenders) {
            fs::remove(out);
            const Run run = runProcess(c.argv);
            if (run.status != 0) {
                std::fprintf(stderr, "%s failed with %d\n", c.name, run.status);
                return 1;
            }
            c.runs.push_back(run);
        }
    fs::remove(out);
    const double ours = medianWall(contenders.back().runs);
    for (const Contender& c : contenders) {
        const double wall = medianWall(c.runs);
        std::printf("  %-38s %6.2f s wall  %6.2f s CPU  peak %6ld KiB  wall / ours: %.2fx\n", c.name, wall,
                    medianCpu(c.runs), c.runs.front().peakKiB, wall / ours);
    }
    std::printf("ratio (ffmpeg as typed / ours): %.2fx faster (goal 1.5x)\n", medianWall(contenders[0].runs) / ours);
    std::printf("ratio (ffmpeg at LAME 5 / ours): %.2fx faster\n", medianWall(contenders[1].runs) / ours);
    // Ours spreads its work over two threads: on a busy machine its wall time nears its CPU time.
    std::printf("CPU time (ffmpeg as typed / ours, both threads): %.2fx\n",
                medianCpu(contenders[0].runs) / medianCpu(contenders.back().runs));

    const std::string timePath = (dir / "lame.seconds").string();
    std::vector<double> lameSeconds;
    for (int round = 0; round < rounds; ++round)
        if (runProcess({self, LameOnly, short10, timePath}).status == 0)
            lameSeconds.push_back(readSeconds(timePath));
    if (!lameSeconds.empty()) {
        std::sort(lameSeconds.begin(), lameSeconds.end());
        const double lame = lameSeconds[lameSeconds.size() / 2];
        std::printf(
            "LAME alone at LAME 5 on the resampled voice: %.2f s (%.0f %% of ours); the most any pipeline\n"
            "around it could reach against ffmpeg as typed: %.2fx\n",
            lame, 100 * lame / ours, medianWall(contenders[0].runs) / lame);
    }

    const Run longRun = runProcess({self, ConvertOne, long30, out});
    if (!measureBatch(self, dir)) {
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);
    if (longRun.status != 0)
        return 1;
    long shortPeak = 0;
    for (const Run& r : contenders.back().runs)
        shortPeak = std::max(shortPeak, r.peakKiB);
    std::printf("our peak memory: %ld KiB for %d minutes, %ld KiB for %d minutes (%.2fs for %d minutes)\n", shortPeak,
                ShortMinutes, longRun.peakKiB, LongMinutes, longRun.wallSeconds, LongMinutes);
    return 0;
}
