// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's side of each exchange with the player, built by hand from the way the
// program talks to it, for driving the simulated player through the link primitives.

#include "link/PlayerLink.h"
#include "playersim/firmware/PlayerOptions.h"
#include "support/Patterned.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

using playersim::Memory;
using Reply = std::array<std::uint8_t, 64>;
using Bytes = std::vector<std::uint8_t>;

// The link's f_internal for a memory.
int f_internalOf(Memory memory);
// Selects the memory on the link, for the packets' letter and the bulk time-outs.
void selectMemory(playerlink::PlayerLink& link, Memory memory);

struct Listing {
    bool ok = false;
    Reply directoryReply{};
    Reply finishReply{};
    unsigned v = 0;
    std::uint32_t total = 0;
    std::uint32_t free = 0;
    std::vector<Bytes> records;
};

// start, Directory, reply, InCmd, end, start, Finish, reply, the records, end; closes.
Listing listMemory(playerlink::PlayerLink& link, Memory memory);

// How the program names a file of a record: its short-name text (12 characters) and
// its long name (the units before the first 0xFFFF, counting a 0x0000 end).
struct EntryName {
    std::string shortText;
    std::vector<std::uint16_t> longName;
};
EntryName entryName(const Bytes& record);
std::uint32_t recordSize(const Bytes& record);

// The file as the program sends it: `name` in the code page (ASCII here unless
// `longName` gives other units), date and time as FAT values.
struct NewFile {
    explicit NewFile(std::string fileName) : name(std::move(fileName)) {}
    std::string name;
    std::u16string longName;  // empty: the units of `name`
    std::uint16_t date = 0x3939;
    std::uint16_t time = 0x3920;
};

std::array<std::uint8_t, 1024> writeFileCommand(Memory memory, const NewFile& file, std::uint32_t size);

// The data writes that follow OutCmd, in the memory's form, with the last cluster's fill.
std::vector<Bytes> dataWrites(Memory memory, const Bytes& data, std::uint32_t clusterBytes);

// One sector record of the card: 512 bytes, CRC-16/XMODEM high byte first, 62 zeros.
Bytes sectorRecord(const std::uint8_t* sector512);
std::uint16_t crcXmodem(const std::uint8_t* data, std::size_t length);

// The whole download of one file: start, ext, 16 x 64, reply, out, data, end. Closes
// the device when `close` is set. `reply` receives the Write file reply.
bool sendFile(playerlink::PlayerLink& link, Memory memory, const NewFile& file, const Bytes& data,
              Reply* reply = nullptr);

// The upload of one file: start, ext, 1024, start, reply, then reads of 4096 and 64 as
// the reply's size and cluster size give them, drain, end. `stream` gets every byte read.
struct Upload {
    bool ok = false;
    Reply reply{};
    Bytes stream;
};
Upload readWholeFile(playerlink::PlayerLink& link, Memory memory, const EntryName& name);

// start, ext, Erase, start, reply, Finish, reply, end.
bool eraseFile(playerlink::PlayerLink& link, Memory memory, const EntryName& name, Reply* finish = nullptr);

// start, Format, reply, Finish, reply, end.
bool formatMemory(playerlink::PlayerLink& link, Memory memory, Reply* formatReply = nullptr,
                  Reply* finishReply = nullptr);

using testsupport::patternBytes;
std::u16string ascii16(const std::string& text);

}  // namespace simtest
