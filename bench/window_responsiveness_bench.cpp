// SPDX-License-Identifier: GPL-3.0-or-later
// The window stays alive while it talks to the player: the operations handle window events
// between their requests and in their waits. This measures the longest time the window
// went without handling events while a listing and a 64 MiB download run against the
// simulated player (in this process, on the real clock), on Qt's offscreen platform.
//
// Prints: window-longest-gap-ms X (goal: under 50), the phase each long gap fell in, and
// the operations' times.

#include "bench/support/TempFolder.h"
#include "playersim/firmware/SimulatedPlayer.h"
#include "shell/CMainFrame.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t DownloadBytes = 64u << 20;
constexpr std::uint64_t InternalBytes = 128u << 20;
constexpr std::uint32_t InternalCluster = 16u << 10;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The longest time between two turns of the window's event handling, by phase.
class GapMeter {
public:
    GapMeter() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { turn(); });
    }
    void start(const char* phase) {
        phase_ = phase;
        last_ = Clock::now();
        timer_.start();
    }
    void phase(const char* phase) {
        turn();
        phase_ = phase;
    }
    void stop() {
        turn();
        timer_.stop();
    }
    double longest() const { return longest_; }
    const std::string& longestPhase() const { return longestPhase_; }

private:
    void turn() {
        const Clock::time_point now = Clock::now();
        const double gap = ms(now - last_);
        if (gap > longest_) {
            longest_ = gap;
            longestPhase_ = phase_;
        }
        last_ = now;
    }

    QTimer timer_;
    Clock::time_point last_;
    double longest_ = 0;
    std::string phase_;
    std::string longestPhase_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string work = bench::makeTempFolder("window-bench-XXXXXX");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(work + "/config"));
    std::filesystem::create_directories(work + "/pc");
    std::filesystem::create_directories(work + "/player");
    {
        std::ofstream song(work + "/pc/big.mp3", std::ios::binary);
        std::mt19937 random(7);
        std::string block(1 << 16, '\0');
        for (std::size_t done = 0; done < DownloadBytes; done += block.size()) {
            for (char& c : block)
                c = static_cast<char>(random() & 0x7F);  // no frame sync: sent as it is
            song.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }

    playersim::PlayerOptions options;
    options.internal = {InternalBytes, InternalCluster};
    options.cardInserted = false;
    playersim::SimulatedPlayer sim(work + "/player", options);
    ShellSeams seams;
    seams.messageBox = [](const MessageBoxRequest& request) {
        return request.buttons == playerfiles::MessageButtons::YesNo ? playerfiles::MessageAnswer::Yes
                                                                     : playerfiles::MessageAnswer::Ok;
    };
    seams.openUrl = [](const QUrl&, const std::function<void()>&) {};
    seams.clock = &platform::SystemClock::instance();
    seams.volumes = [&] { return std::vector<PcVolume>{{QString::fromStdString(work + "/pc/"), PcVolumeKind::Fixed}}; };
    seams.pollTimerRuns = false;
    CMainFrame frame(sim.channel(), seams);
    frame.setGeometry(0, 0, 1024, 700);
    frame.show();
    QCoreApplication::processEvents();

    frame.pcList()->LoadFolder(QString::fromStdString(work + "/pc/"));
    frame.pcList()->list()->selectRows({0});

    GapMeter meter;
    meter.start("listing");
    const Clock::time_point listingStart = Clock::now();
    frame.mp3Tree()->SelectInternal();
    const double listingMs = ms(Clock::now() - listingStart);
    meter.phase("download");
    const Clock::time_point downloadStart = Clock::now();
    frame.topView()->OnDownload();
    const double downloadMs = ms(Clock::now() - downloadStart);
    meter.stop();

    std::printf("listing-ms %.1f\n", listingMs);
    std::printf("download-64MiB-ms %.1f\n", downloadMs);
    std::printf("window-longest-gap-ms %.1f (in the %s; goal: under 50)\n", meter.longest(),
                meter.longestPhase().c_str());
    std::filesystem::remove_all(work);
    return 0;
}
