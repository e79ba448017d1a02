// SPDX-License-Identifier: GPL-3.0-or-later
// The raw device channel: round trips per second and MB/s of bulk writes and reads of
// 64 and 4096 bytes through the socket back end against a peer that answers at once.
// This is the baseline the transfers and the simulated player are measured against.
//
//   raw_channel_bench [seconds-per-measure]   (default 1)

#include "bench/support/TrivialPeer.h"
#include "platform/SocketDeviceChannel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

struct Measure {
    const char* what;
    std::uint32_t bytes;  // per request; 0 for a control request
    std::function<bool(platform::DeviceHandle&, std::vector<std::uint8_t>&)> request;
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    const auto dir = std::filesystem::temp_directory_path() / ("raw-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    bench::TrivialPeer peer((dir / "Vexlink0").string());
    platform::SocketDeviceChannel channel(peer.path());
    auto handle = channel.open();
    if (!handle) {
        std::fprintf(stderr, "cannot open the channel\n");
        return 1;
    }

    const std::uint8_t zeros[8] = {};
    const std::vector<Measure> measures = {
        {"control request", 0,
         [&](platform::DeviceHandle& h, std::vector<std::uint8_t>&) {
             std::uint8_t out[1];
             return h.control(0x80002000u, zeros, 8, out, 1, 5000);
         }},
        {"bulk write 64", 64,
         [](platform::DeviceHandle& h, std::vector<std::uint8_t>& b) { return h.write(b.data(), 64, 5000); }},
        {"bulk write 4096", 4096,
         [](platform::DeviceHandle& h, std::vector<std::uint8_t>& b) { return h.write(b.data(), 4096, 5000); }},
        {"bulk read 64", 64,
         [](platform::DeviceHandle& h, std::vector<std::uint8_t>& b) { return h.read(b.data(), 64, 5000); }},
        {"bulk read 4096", 4096,
         [](platform::DeviceHandle& h, std::vector<std::uint8_t>& b) { return h.read(b.data(), 4096, 5000); }},
    };

    std::vector<std::uint8_t> buffer(4096, 0x5A);
    std::printf("%-18s %14s %10s\n", "request", "round trips/s", "MB/s");
    for (const Measure& m : measures) {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        long count = 0;
        double elapsed = 0;
        do {
            for (int i = 0; i < 256; ++i)
                if (!m.request(*handle, buffer)) {
                    std::fprintf(stderr, "%s failed\n", m.what);
                    return 1;
                }
            count += 256;
            elapsed = std::chrono::duration<double>(clock::now() - start).count();
        } while (elapsed < seconds);
        const double perSecond = count / elapsed;
        std::printf("%-18s %14.0f %10.2f\n", m.what, perSecond, perSecond * m.bytes / 1e6);
    }
    handle.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
