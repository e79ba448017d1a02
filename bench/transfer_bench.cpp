// Download and upload of one large file through B_Download and B_Upload against the
// simulated player over its device socket, beside the raw channel (a peer that answers
// every request at once) measured in the same run with the same request sizes. Each
// operation runs in a process of its own, so its peak resident memory is its own.
//
//   transfer_bench [MiB] [--device PATH]
//
// MiB: the file size (default 64). Without --device a simulated player is started in a
// child process (the same server as the playersim program, 128 MiB internal memory);
// with it, a running playersim is used, and the file is deleted from it afterwards.

#include "bench/support/TrivialPeer.h"
#include "link/MemorySelection.h"
#include "link/PlayerLink.h"
#include "platform/Clock.h"
#include "platform/SocketDeviceChannel.h"
#include "playerfiles/Delete.h"
#include "playerfiles/FrameServices.h"
#include "playerfiles/PlayerFrame.h"
#include "playerfiles/RefreshRoot.h"
#include "playersim/firmware/Player.h"
#include "playersim/server/DeviceServer.h"
#include "transfers/Download.h"
#include "transfers/Upload.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "transfer_bench: %s\n", what.c_str());
    std::exit(1);
}

// The window port of a program without a window: boxes go to standard error (overwrite
// questions are answered Yes), waits are real, nothing is pumped.
class BenchFrame final : public playerfiles::FrameServices {
public:
    playerfiles::MessageAnswer messageBox(const std::string& text, const std::string&, playerfiles::MessageIcon,
                                          playerfiles::MessageButtons buttons) override {
        boxes.push_back(text);
        return buttons == playerfiles::MessageButtons::YesNo ? playerfiles::MessageAnswer::Yes
                                                             : playerfiles::MessageAnswer::Ok;
    }
    void setStatusText(int pane, const std::string& text) override { panes[pane] = text; }
    void setProgressRange(int, int) override {}
    void setProgressPos(int position) override { position_ = position; }
    int progressPos() override { return position_; }
    void createProgressDialog() override {}
    void progressDialogMessage(int, long) override {}
    void destroyProgressDialog() override {}
    void showWaitDialog(playerfiles::WaitDialog) override {}
    void hideWaitDialog(playerfiles::WaitDialog) override {}
    void armPollTimer() override {}
    void killPollTimer() override {}
    void setCommandsLocked(bool) override {}
    void setMemoryButtonsEnabled(bool) override {}
    void pumpMessages() override {}
    void sleep(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void sleepPumping(std::uint32_t ms) override { sleep(ms); }
    std::uint32_t tickCount() override { return platform::SystemClock::instance().tickCount(); }
    int playerRowCount() override { return static_cast<int>(rows.size()); }
    std::string playerRowText(int row, int column) override {
        return column == 0 && row >= 0 && row < playerRowCount() ? rows[static_cast<std::size_t>(row)] : std::string();
    }
    std::vector<int> playerSelectedRows() override { return selected; }
    void deleteAllPlayerRows() override {
        rows.clear();
        selected.clear();
    }
    void insertPlayerRow(int row, const std::string& name, const std::string&, const std::string&) override {
        rows.insert(rows.begin() + std::clamp(row, 0, playerRowCount()), name);
    }
    void selectPlayerRows(const std::vector<int>& r) override { selected = r; }
    std::string pcFolder() override { return folder; }
    std::vector<std::string> pcSelectedNames() override { return pcSelection; }
    void refillPcList() override {}
    void stopPreview() override {}

    void selectRowNamed(const std::string& name) {
        selected.clear();
        for (int i = 0; i < playerRowCount(); ++i)
            if (rows[static_cast<std::size_t>(i)] == name)
                selected.push_back(i);
    }

    std::vector<std::string> boxes;
    std::map<int, std::string> panes;
    std::vector<std::string> rows;
    std::vector<int> selected;
    std::string folder;
    std::vector<std::string> pcSelection;

private:
    int position_ = 0;
};

// The file's bytes, made in pieces so that the bench itself never holds the whole file.
void patternPiece(std::uint64_t offset, Bytes& piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
        std::uint64_t x = (offset + i) * 0x9E3779B97F4A7C15ull;
        piece[i] = static_cast<std::uint8_t>(x >> 56);
    }
}

void writePattern(const std::string& path, std::uint64_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Bytes piece(1 << 20);
    for (std::uint64_t at = 0; at < size; at += piece.size()) {
        piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(1 << 20, size - at)));
        patternPiece(at, piece);
        out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
    }
    if (!out)
        die("cannot write " + path);
}

bool holdsPattern(const std::string& path, std::uint64_t size) {
    std::ifstream in(path, std::ios::binary);
    Bytes expected(1 << 20), got(1 << 20);
    std::uint64_t at = 0;
    for (; at < size; at += expected.size()) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(1 << 20, size - at));
        expected.resize(n);
        got.resize(n);
        patternPiece(at, expected);
        if (!in.read(reinterpret_cast<char*>(got.data()), static_cast<std::streamsize>(n)) || got != expected)
            return false;
    }
    return in.peek() == std::ifstream::traits_type::eof();
}

long peakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct PhaseResult {
    int ok = 0;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs `phase` in a child process and brings back its result and its own peak memory.
PhaseResult inChild(const std::function<PhaseResult()>& phase) {
    int fds[2];
    if (::pipe(fds) != 0)
        die("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        die("fork");
    if (pid == 0) {
        ::close(fds[0]);
        PhaseResult r = phase();
        r.peakKiB = peakResidentKiB();
        (void)!::write(fds[1], &r, sizeof(r));
        ::_exit(0);
    }
    ::close(fds[1]);
    PhaseResult r;
    if (::read(fds[0], &r, sizeof(r)) != static_cast<ssize_t>(sizeof(r)))
        r.ok = 0;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return r;
}

// One operation against the player: a fresh link and frame, one listing first (for the
// free space and the rows), then `operate`.
PhaseResult runOperation(const std::string& device, const std::string& folder,
                         const std::function<int(playerfiles::PlayerFrame&, BenchFrame&)>& operate) {
    platform::SocketDeviceChannel channel(device);
    BenchFrame ui;
    ui.folder = folder;
    playerlink::PlayerLink link(channel, [] {});
    playerfiles::PlayerFrame frame(link, ui);
    frame.texts.ConvertMsg(1033);
    playerlink::f_internal = 1;
    playerfiles::B_RefreshRoot(frame);
    PhaseResult r;
    const auto start = Clock::now();
    r.ok = operate(frame, ui);
    r.seconds = secondsSince(start);
    if (!r.ok)
        for (const std::string& box : ui.boxes)
            std::fprintf(stderr, "transfer_bench: box: %s\n", box.c_str());
    return r;
}

double rawSeconds(platform::DeviceChannel& raw, bool reads, std::uint64_t bytes) {
    auto h = raw.open();
    if (!h)
        die("cannot open the raw channel");
    Bytes block(4096, 0x5A);
    const auto start = Clock::now();
    for (std::uint64_t at = 0; at < bytes; at += block.size()) {
        const bool ok = reads ? h->read(block.data(), 4096, 30000) : h->write(block.data(), 4096, 30000);
        if (!ok)
            die("raw request failed");
    }
    return secondsSince(start);
}

playersim::DeviceServer* serving = nullptr;
void onTerm(int) {
    if (serving)
        serving->stop();
}

// The simulated player in a child process, on `device`; returns its pid.
pid_t startPlayer(const std::string& folder, const std::string& device) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    std::string error;
    auto player = playersim::Player::start(folder, playersim::PlayerOptions{}, nullptr, &error);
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

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t mib = 64;
    std::string device;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--device" && i + 1 < argc)
            device = argv[++i];
        else if (std::atoi(arg.c_str()) > 0)
            mib = static_cast<std::uint64_t>(std::atoi(arg.c_str()));
        else
            die("usage: transfer_bench [MiB] [--device PATH]");
    }
    std::signal(SIGPIPE, SIG_IGN);
    const std::uint64_t size = mib << 20;
    const fs::path dir = fs::temp_directory_path() / ("transfer-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pc");
    fs::create_directories(dir / "back");
    fs::create_directories(dir / "player");
    const std::string name = "bench-" + std::to_string(::getpid()) + ".bin";
    writePattern((dir / "pc" / name).string(), size);

    pid_t player = 0;
    if (device.empty()) {
        device = (dir / "Vexlink0").string();
        player = startPlayer((dir / "player").string(), device);
    }
    waitForDevice(device);

    const PhaseResult down = inChild([&] {
        return runOperation(device, (dir / "pc").string() + "/", [&](playerfiles::PlayerFrame& frame, BenchFrame& ui) {
            ui.pcSelection = {name};
            return transfers::B_Download(frame, "ALL") == 1 && ui.panes[playerfiles::PaneState] == "Completed";
        });
    });
    const PhaseResult up = inChild([&] {
        return runOperation(device, (dir / "back").string() + "/", [&](playerfiles::PlayerFrame& frame, BenchFrame& ui) {
            ui.selectRowNamed(name);
            return transfers::B_Upload(frame) == 1 && ui.panes[playerfiles::PaneState] == "Completed";
        });
    });
    const bool sameBytes = up.ok && holdsPattern((dir / "back" / name).string(), size);
    // Leave a running player as it was (the erase waits 200 ms per MiB).
    if (player == 0)
        inChild([&] {
            return runOperation(device, "", [&](playerfiles::PlayerFrame& frame, BenchFrame& ui) {
                ui.selectRowNamed(name);
                return ui.selected.empty() ? 1 : playerfiles::B_Delete(frame);
            });
        });
    if (player > 0) {
        ::kill(player, SIGTERM);
        ::waitpid(player, nullptr, 0);
    }

    bench::TrivialPeer peer((dir / "raw0").string());
    platform::SocketDeviceChannel raw(peer.path());
    const double rawWrite = rawSeconds(raw, false, size);
    const double rawRead = rawSeconds(raw, true, size);
    fs::remove_all(dir);

    const double mb = static_cast<double>(size) / 1e6;
    std::printf("file: %llu MiB on the internal memory (16 KiB clusters)\n", static_cast<unsigned long long>(mib));
    std::printf("%-34s %9s %9s %10s %8s %14s\n", "operation", "seconds", "MB/s", "raw MB/s", "op/raw", "peak RSS MiB");
    std::printf("%-34s %9.2f %9.1f %10.1f %8.3f %14.1f%s\n", "B_Download (raw: 4096-byte writes)", down.seconds,
                mb / down.seconds, mb / rawWrite, rawWrite / down.seconds, down.peakKiB / 1024.0,
                down.ok ? "" : "  FAILED");
    std::printf("%-34s %9.2f %9.1f %10.1f %8.3f %14.1f%s\n", "B_Upload (raw: 4096-byte reads)", up.seconds,
                mb / up.seconds, mb / rawRead, rawRead / up.seconds, up.peakKiB / 1024.0,
                sameBytes ? "" : "  FAILED (bytes differ)");
    return down.ok && sameBytes ? 0 : 1;
}
