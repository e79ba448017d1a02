// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each field stands in the command packets, their replies and the data that follow
// a Write file or Read file: one layout for the program, which writes the commands and
// reads the replies, and the simulated player, which does the opposite.
//
// Every command packet is a zero-filled buffer that starts with the frame '#', 0, n, ':'
// and ends its command bytes with '.'. Multi-byte fields of the commands and replies are
// big-endian, except the long-name units and their count in Erase and Read file, which
// are low byte first like the FAT structures they come from.

#include <array>
#include <cstddef>
#include <cstdint>

namespace playerlink {

constexpr std::size_t ShortPacketSize = 64;
constexpr std::size_t LongPacketSize = 1024;
constexpr std::size_t ReplySize = 64;

// The frame of every packet, and the bytes after it.
namespace frame {
constexpr std::size_t MarkAt = 0;
constexpr std::size_t ZeroAt = 1;
constexpr std::size_t LengthAt = 2;  // n
constexpr std::size_t ColonAt = 3;
constexpr std::size_t Size = 4;
constexpr std::uint8_t Mark = '#';
constexpr std::uint8_t Colon = ':';
}  // namespace frame

// Identify and Finish carry their letter first; the commands on one memory carry the
// memory's letter ('M' internal, 'S' card) and then their own.
constexpr std::size_t CommandLetterAt = frame::Size;
constexpr std::size_t MemoryLetterAt = frame::Size;
constexpr std::size_t MemoryCommandAt = MemoryLetterAt + 1;
constexpr std::uint8_t CommandEnd = '.';

// The command letters.
constexpr std::uint8_t IdentifyCode = 'I';
constexpr std::uint8_t FinishCode = 'F';
constexpr std::uint8_t DirectoryCode = 'G';
constexpr std::uint8_t FormatCode = 'F';
constexpr std::uint8_t EraseCode = 'E';
constexpr std::uint8_t ReadFileCode = 'R';
constexpr std::uint8_t WriteFileCode = 0x90;
constexpr std::uint8_t InternalMemoryLetter = 'M';
constexpr std::uint8_t CardMemoryLetter = 'S';

// n counts the bytes from the ':' to the '.': the colon and the '.' around the command
// bytes, and the memory letter and the command letter.
constexpr std::size_t FramedBytesOfShortCommand = 3;   // ':', letter, '.'
constexpr std::size_t FramedBytesOfMemoryCommand = 4;  // ':', memory, letter, '.'

// Erase and Read file: the file as the player file table names it.
namespace named {
constexpr std::size_t ShortNameAt = MemoryCommandAt + 1;  // the cleared short-name text
constexpr std::size_t ShortNameTextMax = 12;              // 8 + dot + 3
constexpr std::size_t StoredShortNameBytes = 11;
constexpr std::size_t LongNameLengthAt = 18;  // 16-bit unit count L (its ending zero included), low byte first
constexpr std::size_t LongNameAt = 64;        // the L units, low byte first
constexpr std::size_t UnitBytes = 2;
constexpr std::size_t MaxLongNameUnits = 255;
// The command's '.' stands after the L units and one further zero unit.
constexpr std::size_t endAfterLongName(std::size_t units) { return LongNameAt + UnitBytes * (units + 1); }
}  // namespace named

// Write file: the file description after the code byte, then the long-name entries.
namespace writefile {
constexpr std::size_t FormatAt = MemoryCommandAt + 1;
constexpr std::array<std::uint8_t, 3> Format = {0x17, 0x02, 0x20};
constexpr std::size_t DateAt = 9;   // 16-bit FAT date
constexpr std::size_t TimeAt = 11;  // 16-bit FAT time; its low bit marks a VBR file
constexpr std::size_t SizeAt = 13;  // 32-bit file size
constexpr std::size_t SeparatorAt = 17;
constexpr std::uint8_t Separator = 0x32;
constexpr std::size_t NameLengthAt = 18;  // 16-bit count of the name's bytes
// A dotless name of 9 to 12 bytes is sent with the name length 13 and its long name
// counted as 13 units.
constexpr std::size_t DotlessNameMin = 9;
constexpr std::size_t DotlessNameLength = 13;
constexpr std::size_t ShortNameAt = 20;  // the 11 short-name bytes
constexpr std::size_t ShortNameBytes = 11;
constexpr std::size_t ExtensionInShortName = 8;  // the last 3 of the 11 bytes
constexpr std::size_t EntryBytesAt = 31;         // 16-bit count of the long-name entries' bytes
constexpr std::size_t EntriesAt = 33;            // the entries, the last one first; '.' follows
constexpr std::uint8_t VbrMark = 0x01;           // in the time's low byte
// The date and time bytes of a file whose creation time cannot be read.
constexpr std::array<std::uint8_t, 4> UnknownTimestamp = {0x39, 0x39, 0x39, 0x20};
// The frame's n: the name's bytes, the entries' bytes and this.
constexpr std::size_t LengthByteBase = 20;
}  // namespace writefile

// The replies, one 64-byte read after each command.
namespace replies {
constexpr std::size_t PresenceMaskAt = 4;  // Identify: bit 0 internal memory, bit 1 card
constexpr std::size_t RecordSpanAt = 6;    // Directory: 16-bit V = 8 + 32 x records
constexpr std::uint32_t RecordSpanBase = 8;
constexpr std::uint32_t RecordSpanPerRecord = 32;
constexpr std::size_t TotalBytesAt = 0;     // Finish: 32-bit capacity
constexpr std::size_t FreeBytesAt = 4;      // Finish: 32-bit free bytes
constexpr std::size_t WriteExponentAt = 9;  // Write file: cluster exponent k (2^k x 512 bytes)
// Read file: n at byte 2, the 32-bit file size at n - 3 to n, the exponent at n + 1.
constexpr std::size_t ReadLengthAt = 2;
constexpr std::size_t readSizeAt(std::size_t n) { return n - 3; }
constexpr std::size_t readExponentAt(std::size_t n) { return n + 1; }
constexpr std::size_t ReadLengthMin = 3;
constexpr std::size_t ReadLengthMax = ReplySize - 2;
}  // namespace replies

// The 640-byte record the player gives per file after a Directory and Finish: the file's
// 32-byte short entry as stored, then 19 long-name slots in reading order.
namespace dirrecord {
constexpr std::size_t Size = 640;
constexpr std::size_t FileSizeAt = 28;  // 32 bits, little-endian, in the short entry
constexpr std::size_t SlotsAt = 32;
constexpr std::size_t Slots = 19;
}  // namespace dirrecord

// The data of a file after its command's reply.
namespace data {
constexpr std::uint32_t SectorBytes = 512;
constexpr std::uint32_t BlockBytes = 4096;  // a whole-cluster write or read
constexpr std::uint32_t PieceBytes = 64;    // a tail-sector write or read
constexpr std::uint32_t PiecesPerSector = SectorBytes / PieceBytes;
// A card sector record: the 512 data bytes, their CRC-16 high byte first, zeros.
constexpr std::uint32_t SectorRecordBytes = 576;
constexpr std::size_t RecordCrcAt = SectorBytes;
constexpr std::size_t RecordCrcBytes = 2;
// The card takes its data in units of 64 sectors.
constexpr std::uint32_t CardUnitBytes = 32768;
constexpr std::uint32_t SectorsPerCardUnit = CardUnitBytes / SectorBytes;
}  // namespace data

}  // namespace playerlink
