// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command packets the program writes to the player. Every packet is a zero-filled
// buffer framed as '#', 0, length byte n, ':' followed by the command bytes; commands
// that act on one memory carry its letter ('M' internal, 'S' card, from the f_internal
// they are given) in byte 4.

#include "link/PacketLayout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace playerlink {

using ShortPacket = std::array<unsigned char, ShortPacketSize>;
using LongPacket = std::array<unsigned char, LongPacketSize>;

// Bytes 0 to 3 of every packet.
void writeFrame(unsigned char* packet, unsigned char n);

ShortPacket buildIdentify();                 // ':' 'I' '.'            n = 3
ShortPacket buildDirectory(int f_internal);  // ':' letter 'G' '.'     n = 4
ShortPacket buildFinish();                   // ':' 'F' '.'            n = 3
ShortPacket buildFormat(int f_internal);     // ':' letter 'F' '.'     n = 4

// Erase and Read file name a file by its entry of the player file table: the short-name
// text (12 characters with the dot, as listed) and the long name's first L units (L
// counts the ending NUL unit; empty when the entry has no long name).
LongPacket buildErase(int f_internal, std::string_view shortNameText, std::span<const std::uint16_t> longName);
LongPacket buildReadFile(int f_internal, std::string_view shortNameText, std::span<const std::uint16_t> longName);

// The Write file frame: '#', 0, n, ':', letter, 0x90. The file description that follows
// is written by the transfers.
void writeWriteFileFrame(unsigned char* packet, unsigned char n, int f_internal);

}  // namespace playerlink
