// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the simulated player takes and gives the data phases over its socket, beside
// the raw channel (a peer that answers every request at once) measured in the same run:
// 4096-byte blocks and 64-byte pieces to the internal memory, 1152-byte sector pairs to
// the card, 4096-byte reads from the internal memory.
//
//   playersim_bench [scale]   (default 1: 32 MiB of blocks, 16 MiB to the card, 1 MiB of pieces)

#include "bench/support/TrivialPeer.h"
#include "link/CommandPackets.h"
#include "link/MemorySelection.h"
#include "link/SectorCrc.h"
#include "platform/SocketDeviceChannel.h"
#include "playersim/firmware/ControlRequests.h"
#include "playersim/firmware/Player.h"
#include "playersim/server/DeviceServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
// Runs four data phases in turn within one process: a simulated player and a bare answering peer
// each serve a socket in a per-process temporary directory, and a phase goes to the player first,
// then to the peer as the same number of equal-sized requests. For a file to send, the command
// goes out first, the reply gives the cluster size, and the writes are built before the clock
// starts. The read phase depends on the file that the first write phase left in the player. A
// failed request ends the process before the table is printed.
constexpr std::uint32_t TimeoutMs = 30000;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void need(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "playersim_bench: %s failed\n", what);
        std::exit(1);
    }
}

bool control(platform::DeviceHandle& h, std::uint32_t code) {
    const std::uint8_t zeros[8] = {};
    std::uint8_t out[1];
    // InCmd and OutCmd carry no input buffer; for the other codes ControlInputLength must stay
    // within the eight zero bytes.
    return h.control(code, code == playersim::InCmd || code == playersim::OutCmd ? nullptr : zeros,
                     playersim::ControlInputLength(code), out, 1, TimeoutMs);
}

// The Write file command for a name of at most 8 + '.' + 3 ASCII characters.
std::array<std::uint8_t, 1024> writeFileCommand(char letter, const std::string& name, std::uint32_t size) {
    std::array<std::uint8_t, 1024> c{};
    const auto dot = name.find('.');
    // The 11-byte FAT form, blank-padded and without the dot: "pairs.mp3" becomes "pairs", three
    // blanks, "mp3". The name must contain a dot with three characters after it, since the second
    // copy has a fixed length.
    std::uint8_t* sn = c.data() + 20;
    std::memset(sn, ' ', 8);
    std::memcpy(sn, name.data(), dot);
    std::memcpy(sn + 8, name.data() + dot + 1, 3);
    std::uint8_t sum = 0;
    // The VFAT checksum that ties a long-name entry to its short name: rotate the 8-bit sum right
    // by one, then add the next byte modulo 256. A sum of 0x03 rotates to 0x81.
    for (int i = 0; i < 11; ++i)
        sum = static_cast<std::uint8_t>(((sum & 1) ? 0x80 : 0) + (sum >> 1) + sn[i]);
    std::uint8_t* e = c.data() + 33;
    std::memset(e, 0xFF, 32);
    // Offsets of the thirteen UTF-16 units in a VFAT long-name entry. A 12-character name puts its
    // terminating zero in the last slot, 30; with a shorter name the slots after the zero keep the
    // 0xFF fill.
    static constexpr int at[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    for (std::size_t u = 0; u <= name.size(); ++u) {
        e[at[u]] = u < name.size() ? static_cast<std::uint8_t>(name[u]) : 0;
        e[at[u] + 1] = 0;
    }
    // 0x41 is entry number 1 with the "last entry" bit, which holds because such a name fits in a
    // single entry.
    e[0] = 0x41;
    e[11] = 0x0F;
    e[12] = 0;
    e[13] = sum;
    e[26] = e[27] = 0;
    // The header takes bytes 0 to 19 with the size big-endian at 13, the short name 20 to 30, the
    // long-name entry 33 to 64; what follows this byte stays zero.
    c[65] = '.';
    // clang-format off
    const std::uint8_t head[] = {'#', 0, static_cast<std::uint8_t>(name.size() + 32 + 20), ':',
                                 static_cast<std::uint8_t>(letter), 0x90, 0x17, 0x02, 0x20, 0x39, 0x39, 0x39, 0x20,
                                 static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                                 static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size), 0x32, 0,
                                 static_cast<std::uint8_t>(name.size())};
    // clang-format on
    std::memcpy(c.data(), head, sizeof(head));
    c[31] = 0;
    c[32] = 32;
    return c;
}

// The writes of one file's data phase with the last cluster's fill.
std::vector<Bytes> dataWrites(bool card, const Bytes& data, std::uint32_t cluster) {
    std::vector<Bytes> w;
    const std::size_t size = data.size();
    long left = cluster / 512;
    // Makes a 576-byte record of one sector: 512 data bytes, the CRC with its high byte first,
    // then 62 zero bytes.
    auto record = [&](const std::uint8_t* sector) {
        Bytes r(576, 0);
        std::memcpy(r.data(), sector, 512);
        const std::uint16_t crc = playerlink::usMMCGetCRC16id(sector, 512);
        r[512] = static_cast<std::uint8_t>(crc >> 8);
        r[513] = static_cast<std::uint8_t>(crc);
        return r;
    };
    if (!card) {
        // With 16 KiB clusters, 16383 bytes give q = 0 and r = 16383; the tail is padded to 16384
        // bytes and cut into 256 pieces. The block count is exact only if the cluster is a
        // multiple of 4096.
        const std::size_t q = size / cluster, r = size % cluster;
        for (std::size_t b = 0; b < q * cluster / 4096; ++b)
            w.emplace_back(data.begin() + static_cast<long>(4096 * b),
                           data.begin() + static_cast<long>(4096 * b + 4096));
        Bytes tail(data.end() - static_cast<long>(r), data.end());
        tail.resize((r + 511) / 512 * 512, 0);
        for (std::size_t p = 0; p < tail.size(); p += 64)
            w.emplace_back(tail.begin() + static_cast<long>(p), tail.begin() + static_cast<long>(p + 64));
        left -= static_cast<long>(tail.size() / 512);
    } else {
        // Takes whole 32 KiB units, each 64 sectors or 32 pairs. A remainder is not sent, so card
        // data must be a multiple of 32768 bytes.
        for (std::size_t s = 0; s < size / 32768 * 64; s += 2) {
            Bytes pair = record(data.data() + 512 * s);
            const Bytes second = record(data.data() + 512 * (s + 1));
            pair.insert(pair.end(), second.begin(), second.end());
            w.push_back(std::move(pair));
        }
    }
    // Each sector still owed is eight zero writes. A file of whole clusters has an empty tail, so
    // it gets a full cluster of fill, 256 writes at 16 KiB; the card branch does too, as it leaves
    // the count untouched.
    for (long i = 0; i < left * 8; ++i)
        w.emplace_back(64, 0);
    return w;
}

// Sends one file; returns the seconds its data writes of `timedSize` bytes took.
double sendFile(platform::DeviceChannel& channel, bool card, const std::string& name, const Bytes& data,
                std::size_t timedSize) {
    auto h = channel.open();
    need(h != nullptr, "open");
    const auto command = writeFileCommand(card ? 'S' : 'M', name, static_cast<std::uint32_t>(data.size()));
    std::uint8_t reply[64] = {};
    need(control(*h, playersim::StartCmd) && control(*h, playersim::ExtCmd), "command start");
    for (int i = 0; i < 16; ++i)
        need(h->write(command.data() + 64 * i, 64, TimeoutMs), "Write file command");
    need(h->read(reply, 64, TimeoutMs) && control(*h, playersim::OutCmd), "Write file reply");
    // A reply[9] of 5 means 512 << 5 = 16384 bytes per cluster. Building the writes here keeps the
    // copying and CRC work off the clock.
    const auto writes = dataWrites(card, data, 512u << reply[9]);
    double timed = 0;
    auto start = Clock::now();
    // The clock stops at the first write of another size, which leaves out the 64-byte fill after
    // larger writes; a zero in timed means it is still running. When the timed size is 64 itself,
    // the time is taken after the loop.
    for (const Bytes& w : writes) {
        if (w.size() != timedSize && timed == 0)
            timed = seconds(start);
        need(h->write(w.data(), static_cast<std::uint32_t>(w.size()), TimeoutMs), "data write");
    }
    if (timed == 0)
        timed = seconds(start);
    need(control(*h, playersim::EndCmd), "EndCmd");
    return timed;
}

// Reads a file's whole clusters in 4096-byte reads; the seconds they took.
double readFile(platform::DeviceChannel& channel, const std::string& shortText, const std::string& longName,
                std::size_t size) {
    auto h = channel.open();
    need(h != nullptr, "open");
    std::vector<std::uint16_t> units(longName.begin(), longName.end());
    units.push_back(0);
    const auto command = playerlink::buildReadFile(playerlink::InternalMemorySelected, shortText, units);
    std::uint8_t reply[64] = {};
    // Here the command is a single 1024-byte write, and StartCmd is issued again before the reply
    // is read. The && chain keeps this order and stops at the first failure.
    need(control(*h, playersim::StartCmd) && control(*h, playersim::ExtCmd) &&
             h->write(command.data(), 1024, TimeoutMs) && control(*h, playersim::StartCmd) &&
             h->read(reply, 64, TimeoutMs),
         "Read file command");
    Bytes block(4096);
    const auto start = Clock::now();
    for (std::size_t i = 0; i < size / 4096; ++i)
        need(h->read(block.data(), 4096, TimeoutMs), "data read");
    const double timed = seconds(start);
    need(control(*h, playersim::EndCmd), "EndCmd");
    return timed;
}

// The same number of requests of the same size against the raw peer.
double rawRequests(platform::DeviceChannel& channel, bool reads, std::uint32_t size, std::size_t count) {
    auto h = channel.open();
    need(h != nullptr, "raw open");
    Bytes buffer(size, 0x5A);
    // Opening the handle stays off the clock, as it does in sendFile and readFile, so both sides
    // compare requests alone.
    const auto start = Clock::now();
    for (std::size_t i = 0; i < count; ++i)
        need(reads ? h->read(buffer.data(), size, TimeoutMs) : h->write(buffer.data(), size, TimeoutMs), "raw request");
    return seconds(start);
}

// A linear congruential generator with a fixed seed, so each run sends the same bytes. Bits 16 to
// 23 are used because the low bits of such a generator repeat quickly.
Bytes pattern(std::size_t size) {
    Bytes b(size);
    std::uint32_t x = 12345;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = static_cast<std::uint8_t>(x >> 16);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number; that and negative values are raised to 1.
    const std::size_t scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const auto dir = std::filesystem::temp_directory_path() / ("playersim-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    std::string error;
    auto player = playersim::Player::start(dir.string(), playersim::PlayerOptions{}, nullptr, &error);
    need(player != nullptr, error.c_str());
    playersim::DeviceServer server(*player, (dir / "Vexlink0").string(), [](const std::string&) {});
    need(server.start(&error), error.c_str());
    std::thread serving([&] { server.run(); });
    platform::SocketDeviceChannel sim(server.devicePath());

    bench::TrivialPeer peer((dir / "raw0").string());
    platform::SocketDeviceChannel raw(peer.path());

    struct Row {
        const char* phase;
        std::uint32_t size;
        std::size_t count;
        double simSeconds;
        double rawSeconds;
    };
    std::vector<Row> rows;

    // 4096-byte blocks: one file of whole 16 KiB clusters.
    const Bytes big = pattern(scale * (32u << 20));
    // Braced initialisers are evaluated left to right, so the simulated run ends before the raw
    // one starts.
    rows.push_back({"internal 4096-byte writes", 4096, big.size() / 4096, sendFile(sim, false, "blocks.mp3", big, 4096),
                    rawRequests(raw, false, 4096, big.size() / 4096)});

    // 64-byte pieces: files one byte short of a cluster are all tail sectors.
    const Bytes small = pattern(16383);
    double pieces = 0;
    const std::size_t files = 64 * scale;
    for (std::size_t i = 0; i < files; ++i) {
        // Four digits, p1000 to p9999, keep the name within 8.3; beyond 9000 files the names
        // repeat.
        const std::string name = "p" + std::to_string(1000 + i % 9000) + ".mp3";
        pieces += sendFile(sim, false, name, small, 64);
    }
    // 256 pieces per file holds for 16 KiB clusters; 64 files then make 16384 requests, 1 MiB.
    rows.push_back({"internal 64-byte pieces", 64, files * 256, pieces, rawRequests(raw, false, 64, files * 256)});

    // 1152-byte sector pairs: a card file of whole 32 KiB units.
    const Bytes cardFile = pattern(scale * (16u << 20));
    // A pair carries 1024 file bytes in 1152 sent bytes, and the rate counts the latter, CRCs and
    // padding included.
    rows.push_back({"card 1152-byte pairs", 1152, cardFile.size() / 1024,
                    sendFile(sim, true, "pairs.mp3", cardFile, 1152),
                    rawRequests(raw, false, 1152, cardFile.size() / 1024)});

    // 4096-byte reads of the first file.
    rows.push_back({"internal 4096-byte reads", 4096, big.size() / 4096,
                    readFile(sim, "BLOCKS  .MP3", "blocks.mp3", big.size()),
                    rawRequests(raw, true, 4096, big.size() / 4096)});

    std::printf("%-27s %9s %11s %11s %7s\n", "data phase", "requests", "sim MB/s", "raw MB/s", "sim/raw");
    for (const Row& r : rows) {
        const double bytes = static_cast<double>(r.size) * static_cast<double>(r.count);
        const double simRate = bytes / r.simSeconds / 1e6, rawRate = bytes / r.rawSeconds / 1e6;
        std::printf("%-27s %9zu %11.1f %11.1f %7.2f\n", r.phase, r.count, simRate, rawRate, simRate / rawRate);
    }

    // The serving thread must have ended before the player it works on is destroyed and the
    // directory removed.
    server.stop();
    serving.join();
    player.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
