// SPDX-License-Identifier: GPL-3.0-or-later
// Download and upload of one large file through B_Download and B_Upload against the
// simulated player over its device socket, measured fairly against the raw channel:
//
// - the raw peer (every request answered at once) is a process of its own, as the player is;
// - raw requests are measured interleaved with the operation, in slices: after each 1 MiB of
//   the operation's data blocks, as many raw requests of the same size and direction; the
//   median time per block over the slices is compared (the data ratio);
// - the whole operation (its time without the raw slices) is compared with its ceiling: the
//   requests it made, each at the raw channel's time per block, plus the fixed waits it asked
//   for (the listing's pauses) (the ceiling ratio);
// - each operation runs in a process of its own, so its peak resident memory is its own; a
//   process that only lists the player gives the base that every process has.
//
//   transfer_bench [MiB] [--runs N] [--cpu C] [--device PATH]
//
// MiB: the file size (default 64). --runs: how many times the whole measure runs (default
// 3; the summary gives the median with the min and max). --cpu: every process runs pinned
// to CPU C. Without --device each run starts a simulated player in a child process (the
// server of the playersim program, 128 MiB internal memory, a fresh folder); with it, a
// running playersim is used, and the file is deleted from it after each run.

#include "bench/support/BenchFrame.h"
#include "bench/support/CountingChannel.h"
#include "bench/support/RawPeerProcess.h"
#include "bench/support/SliceMeter.h"
#include "link/MemorySelection.h"
#include "link/PlayerLink.h"
#include "platform/SocketDeviceChannel.h"
#include "playerfiles/Delete.h"
#include "playerfiles/PlayerFrame.h"
#include "playerfiles/RefreshRoot.h"
#include "playersim/firmware/Player.h"
#include "playersim/server/DeviceServer.h"
#include "transfers/Download.h"
#include "transfers/Upload.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr double DownloadDataGoal = 0.92;
constexpr double UploadDataGoal = 0.90;
constexpr double CeilingGoal = 0.90;
constexpr double PeakMemoryGoalMiB = 32;  // either way, at any file size: both stream
constexpr std::size_t PatternPieceBytes = 1 << 20;

double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "transfer_bench: %s\n", what.c_str());
    std::exit(1);
}

// The file's bytes, made in pieces so that the bench itself never holds the whole file.
void patternPiece(std::uint64_t offset, Bytes& piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
        std::uint64_t x = (offset + i) * 0x9E3779B97F4A7C15ull;
        piece[i] = static_cast<std::uint8_t>(x >> 56);
    }
}

void writePattern(const std::string& path, std::uint64_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Bytes piece(PatternPieceBytes);
    for (std::uint64_t at = 0; at < size; at += piece.size()) {
        piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(PatternPieceBytes, size - at)));
        patternPiece(at, piece);
        out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
    }
    if (!out)
        die("cannot write " + path);
}

bool holdsPattern(const std::string& path, std::uint64_t size) {
    std::ifstream in(path, std::ios::binary);
    Bytes expected(PatternPieceBytes), got(PatternPieceBytes);
    for (std::uint64_t at = 0; at < size; at += expected.size()) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(PatternPieceBytes, size - at));
        expected.resize(n);
        got.resize(n);
        patternPiece(at, expected);
        if (!in.read(reinterpret_cast<char*>(got.data()), static_cast<std::streamsize>(n)) || got != expected)
            return false;
    }
    return in.peek() == std::ifstream::traits_type::eof();
}

double peakResidentMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What one operation's process brings back (plain data, sent through a pipe).
struct OperationResult {
    int ok = 0;
    double seconds = 0;         // the operation's own time: wall time less the raw slices
    long requests = 0;          // requests it made
    double waitSeconds = 0;     // fixed waits it asked for
    double opBlockSeconds = 0;  // median over the slices, per data block
    double rawBlockSeconds = 0;
    int slices = 0;
    double peakMiB = 0;

    double dataRatio() const { return opBlockSeconds > 0 ? rawBlockSeconds / opBlockSeconds : 0; }
    double ceilingSeconds() const { return static_cast<double>(requests) * rawBlockSeconds + waitSeconds; }
    double ceilingRatio() const { return seconds > 0 ? ceilingSeconds() / seconds : 0; }
};

// Runs `phase` in a child process and brings back its result and its own peak memory.
OperationResult inChild(const std::function<OperationResult()>& phase) {
    int fds[2];
    if (::pipe(fds) != 0)
        die("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        die("fork");
    if (pid == 0) {
        ::close(fds[0]);
        OperationResult r;
        try {
            r = phase();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "transfer_bench: %s\n", e.what());
            r.ok = 0;
        }
        r.peakMiB = peakResidentMiB();
        (void)!::write(fds[1], &r, sizeof(r));
        ::_exit(0);
    }
    ::close(fds[1]);
    OperationResult r;
    if (::read(fds[0], &r, sizeof(r)) != static_cast<ssize_t>(sizeof(r)))
        r.ok = 0;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return r;
}

using Operate = std::function<int(playerfiles::PlayerFrame&, bench::BenchFrame&)>;

// Whether the last transfer completed with every file of it copied whole.
bool copiedEveryFile(const playerfiles::OperationReport& report) {
    if (report.outcome != playerfiles::Outcome::Completed || report.files.empty())
        return false;
    for (const playerfiles::FileReport& file : report.files)
        if (file.result != playerfiles::FileResult::Done)
            return false;
    return true;
}

// One operation against the player, with a fresh link and frame: one listing first (for
// the free space and the rows), then `operate`, its data blocks interleaved with raw
// requests (reads when `rawReads`, else writes) on the raw peer.
OperationResult runOperation(const std::string& device, const std::string& rawPath, const std::string& folder,
                             bool rawReads, const Operate& operate) {
    platform::SocketDeviceChannel socket(device);
    bench::CountingChannel channel(socket);
    bench::BenchFrame ui;
    ui.folder = folder;
    playerlink::PlayerLink link(channel, [] {});
    playerfiles::PlayerFrame frame(link, ui, platform::EnglishLanguageId);
    // A player that cannot be listed makes the operation below fail, which is reported.
    static_cast<void>(playerfiles::B_RefreshRoot(frame));

    platform::SocketDeviceChannel rawChannel(rawPath);
    const std::unique_ptr<platform::DeviceHandle> raw = rawChannel.open();
    if (!raw)
        die("cannot open the raw peer at " + rawPath);
    bench::SliceMeter meter(*raw, rawReads);
    ui.onFileBegins = [&] { meter.fileBegins(); };
    ui.onPump = [&] { meter.beforeBlock(); };
    channel.resetCount();
    ui.sleptMs = 0;

    OperationResult r;
    const auto start = Clock::now();
    r.ok = operate(frame, ui);
    r.seconds = secondsSince(start) - meter.rawSeconds();
    r.requests = channel.requests();
    r.waitSeconds = static_cast<double>(ui.sleptMs) / 1000.0;
    r.opBlockSeconds = bench::median(meter.opBlockSeconds);
    r.rawBlockSeconds = bench::median(meter.rawBlockSeconds);
    r.slices = static_cast<int>(meter.opBlockSeconds.size());
    if (!r.ok)
        for (const std::string& box : ui.boxes)
            std::fprintf(stderr, "transfer_bench: box: %s\n", box.c_str());
    return r;
}

playersim::DeviceServer* serving = nullptr;
void onTerm(int) {
    if (serving)
        serving->stop();
}

// The simulated player in a child process, on `device`; returns its pid.
pid_t startPlayer(const std::string& folder, const std::string& device, std::uint64_t fileSize) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    std::string error;
    // The internal memory holds the file with room to spare; its image is sparse, so a
    // large one costs only the clusters written.
    playersim::PlayerOptions options;
    options.internal.sizeBytes =
        std::max<std::uint64_t>(options.internal.sizeBytes, fileSize + (std::uint64_t{64} << 20));
    auto player = playersim::Player::start(folder, options, nullptr, &error);
    if (!player) {
        std::fprintf(stderr, "transfer_bench: player: %s\n", error.c_str());
        ::_exit(1);
    }
    playersim::DeviceServer server(*player, device, [](const std::string&) {});
    if (!server.start(&error)) {
        std::fprintf(stderr, "transfer_bench: server: %s\n", error.c_str());
        ::_exit(1);
    }
    serving = &server;
    std::signal(SIGTERM, onTerm);
    server.run();
    ::_exit(0);
}

void waitForDevice(const std::string& device) {
    platform::SocketDeviceChannel channel(device);
    for (int i = 0; i < 500; ++i) {
        if (channel.open())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    die("the player does not answer on " + device);
}

struct RunResult {
    OperationResult base, down, up;
    bool sameBytes = false;
};

// One whole measure: a fresh folder (and player, unless one runs at `device`), the
// download, the upload, the check of the bytes that came back.
RunResult measureOnce(std::uint64_t size, std::string device, const std::string& rawPath) {
    const fs::path dir = fs::temp_directory_path() / ("transfer-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "pc");
    fs::create_directories(dir / "back");
    fs::create_directories(dir / "player");
    const std::string name = "bench-" + std::to_string(::getpid()) + ".bin";
    writePattern((dir / "pc" / name).string(), size);

    pid_t player = 0;
    if (device.empty()) {
        device = (dir / "Vexlink0").string();
        player = startPlayer((dir / "player").string(), device, size);
    }
    waitForDevice(device);

    RunResult run;
    const std::string pcFolder = (dir / "pc").string() + "/", backFolder = (dir / "back").string() + "/";
    run.base = inChild([&] { return runOperation(device, rawPath, pcFolder, false, [](auto&, auto&) { return 1; }); });
    run.down = inChild([&] {
        return runOperation(device, rawPath, pcFolder, false,
                            [&](playerfiles::PlayerFrame& frame, bench::BenchFrame& ui) {
                                ui.pcSelection = {name};
                                return transfers::B_Download(frame, "ALL") == 1 && copiedEveryFile(frame.report);
                            });
    });
    run.up = inChild([&] {
        return runOperation(device, rawPath, backFolder, true,
                            [&](playerfiles::PlayerFrame& frame, bench::BenchFrame& ui) {
                                ui.selectRowNamed(name);
                                return transfers::B_Upload(frame) == 1 && copiedEveryFile(frame.report);
                            });
    });
    run.sameBytes = run.up.ok && holdsPattern((dir / "back" / name).string(), size);
    if (player > 0) {
        ::kill(player, SIGTERM);
        ::waitpid(player, nullptr, 0);
    } else {
        // Leave a running player as it was (the erase waits 200 ms per MiB).
        inChild([&] {
            return runOperation(device, rawPath, "", false,
                                [&](playerfiles::PlayerFrame& frame, bench::BenchFrame& ui) {
                                    ui.selectRowNamed(name);
                                    return ui.selected.empty() ? 1 : playerfiles::B_Delete(frame);
                                });
        });
    }
    fs::remove_all(dir);
    return run;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(const std::vector<RunResult>& runs, const std::function<double(const RunResult&)>& figure) {
    std::vector<double> values;
    values.reserve(runs.size());
    for (const RunResult& r : runs)
        values.push_back(figure(r));
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

void printFigure(const char* name, const std::vector<RunResult>& runs,
                 const std::function<double(const RunResult&)>& figure, const std::string& goal) {
    const Spread s = spreadOf(runs, figure);
    std::printf("%s %.3f   (min %.3f, max %.3f over %zu runs%s%s)\n", name, s.median, s.min, s.max, runs.size(),
                goal.empty() ? "" : "; goal ", goal.c_str());
}

void printRun(std::size_t number, const RunResult& r, double fileMiB) {
    auto line = [&](const char* what, const OperationResult& o) {
        std::printf(
            "  %-9s %7.3f s  ceiling %7.3f s (%ld requests, %.2f s of waits)  per block %6.2f us, raw %6.2f us "
            "(%d slices)  peak %6.1f MiB%s\n",
            what, o.seconds, o.ceilingSeconds(), o.requests, o.waitSeconds, o.opBlockSeconds * 1e6,
            o.rawBlockSeconds * 1e6, o.slices, o.peakMiB, o.ok ? "" : "  FAILED");
    };
    std::printf("run %zu (%.0f MiB on the internal memory, 16 KiB clusters):\n", number, fileMiB);
    line("download", r.down);
    line("upload", r.up);
    if (!r.sameBytes)
        std::printf("  upload: FAILED (the bytes that came back differ)\n");
}

void pinTo(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (::sched_setaffinity(0, sizeof(set), &set) != 0)
        die("cannot pin to CPU " + std::to_string(cpu));
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t mib = 64;
    int runs = 3;
    int cpu = -1;
    std::string device;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--device" && i + 1 < argc)
            device = argv[++i];
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--cpu" && i + 1 < argc)
            cpu = std::atoi(argv[++i]);
        else if (std::atoi(arg.c_str()) > 0)
            mib = static_cast<std::uint64_t>(std::atoi(arg.c_str()));
        else
            die("usage: transfer_bench [MiB] [--runs N] [--cpu C] [--device PATH]");
    }
    std::signal(SIGPIPE, SIG_IGN);
    if (cpu >= 0)
        pinTo(cpu);  // every process started from here on inherits it
    const std::uint64_t size = mib << 20;
    const fs::path rawDir = fs::temp_directory_path() / ("transfer-bench-raw-" + std::to_string(::getpid()));
    fs::create_directories(rawDir);

    std::vector<RunResult> results;
    {
        const bench::RawPeerProcess raw((rawDir / "raw0").string());
        for (int i = 0; i < runs; ++i) {
            results.push_back(measureOnce(size, device, raw.path()));
            printRun(results.size(), results.back(), static_cast<double>(mib));
            std::fflush(stdout);
        }
    }
    fs::remove_all(rawDir);

    auto atLeast = [](double goal) { return ">= " + std::to_string(goal).substr(0, 4); };
    const std::string memoryGoal = "< " + std::to_string(static_cast<long>(PeakMemoryGoalMiB)) + " MiB at any size";
    printFigure(
        "download-data-ratio", results, [](const RunResult& r) { return r.down.dataRatio(); },
        atLeast(DownloadDataGoal));
    printFigure(
        "upload-data-ratio", results, [](const RunResult& r) { return r.up.dataRatio(); }, atLeast(UploadDataGoal));
    printFigure(
        "download-ceiling-ratio", results, [](const RunResult& r) { return r.down.ceilingRatio(); },
        atLeast(CeilingGoal));
    printFigure(
        "upload-ceiling-ratio", results, [](const RunResult& r) { return r.up.ceilingRatio(); }, atLeast(CeilingGoal));
    printFigure(
        "download-peak-mib", results, [](const RunResult& r) { return r.down.peakMiB; }, memoryGoal);
    printFigure(
        "upload-peak-mib", results, [](const RunResult& r) { return r.up.peakMiB; }, memoryGoal);
    printFigure(
        "base-peak-mib", results, [](const RunResult& r) { return r.base.peakMiB; }, "");

    bool allOk = true;
    for (const RunResult& r : results)
        allOk = allOk && r.down.ok && r.sameBytes;
    return allOk ? 0 : 1;
}
