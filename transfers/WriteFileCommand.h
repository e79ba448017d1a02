// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Write file command: the 1024-byte block that announces one downloaded file to the
// player (its 8.3 short name, its long name as VFAT long-name entries, size, FAT date
// and time, the VBR mark and the memory it goes to), and the player file table entry
// the download keeps for it.

#include "link/CommandPackets.h"
#include "link/LongNameSlot.h"
#include "link/MemorySelection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace transfers {

// A FAT directory date and time (the time's seconds part is always 0).
struct FatTimestamp {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// What the command describes.
struct WriteFileDescription {
    std::string nameBytes;                                // the name in the code page of the system language
    std::u16string longName;                              // the exact Unicode name, without a terminating zero
    std::optional<FatTimestamp> created;                  // empty when the creation time cannot be read
    bool vbrHeader = false;                               // an MP3 with a Xing VBR header
    std::uint32_t size = 0;                               // file size in bytes
    int f_internal = playerlink::InternalMemorySelected;  // the memory it goes to
};

struct WriteFileCommand {
    playerlink::LongPacket packet{};
    // The player file table entry: the 11 short-name characters up to the first zero byte,
    // and the long name with its count (terminating zero included; 13 for a dotless name of
    // 9 to 12 bytes).
    std::string shortName;
    std::u16string longName;
    int longNameLength = 0;
    // The directory entries the file takes on the player: its long-name entries and its
    // short entry.
    int directoryEntries = 0;
};

WriteFileCommand buildWriteFileCommand(const WriteFileDescription& description);

// The long-name checksum of an 11-byte short name (rotate right, add).
using playerlink::shortNameChecksum;

// FAT date ((year - 1980) mod 128, month, day) and time (hour, minute, 0 seconds).
FatTimestamp fatTimestamp(int year, int month, int day, int hour, int minute);

}  // namespace transfers
