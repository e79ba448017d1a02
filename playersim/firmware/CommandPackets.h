// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recognising and checking the command packets the player receives. Every packet is
// '#', 0, n, ':' then the command bytes; a packet that differs in any byte from the form
// of its command is refused with a reason.

#include "link/PacketLayout.h"
#include "playersim/fat/FatVolume.h"
#include "playersim/firmware/PlayerOptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace playersim {

enum class Command { Identify, Directory, Finish, Format, Erase, ReadFile, WriteFile };

const char* commandName(Command command);

using playerlink::LongPacketSize;
using playerlink::ReplySize;
using playerlink::ShortPacketSize;
using playerlink::WriteFileCode;

struct CommandHead {
    Command command = Command::Identify;
    std::optional<Memory> memory;  // for the commands that act on one memory
};

// Recognises the packet of one bulk write that starts a command. Identify, Directory,
// Finish and Format must be their whole 64-byte packet, Erase and Read file their whole
// 1024-byte packet, Write file the first 64-byte piece of its 1024 bytes.
bool recognizeCommand(const std::uint8_t* data, std::size_t length, CommandHead& head, std::string& reason);

// The file an Erase or Read file packet names: the 11 stored short-name bytes and, when
// the long-name length is not 0, the long name (its units before the first 0x0000).
struct NamedFile {
    std::array<std::uint8_t, 11> shortName{};
    std::vector<std::uint16_t> longName;
};

bool parseNamedCommand(const std::uint8_t* packet, Command command, NamedFile& file, std::string& reason);

// A whole Write file command: the file to create, and the VBR mark of its time field.
struct WriteFileRequest {
    Memory memory = Memory::Internal;
    FatNewFile file;
    bool vbr = false;
};

bool parseWriteFileCommand(const std::uint8_t* packet, WriteFileRequest& request, std::string& reason);

}  // namespace playersim
