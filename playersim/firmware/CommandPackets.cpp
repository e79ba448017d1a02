// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/CommandPackets.h"

#include "link/LongNameSlot.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>

namespace playersim {

namespace {

namespace frame = playerlink::frame;
namespace named = playerlink::named;
namespace writefile = playerlink::writefile;
using playerlink::CommandEnd;
using playerlink::LongNameSlotBytes;
using playerlink::MemoryCommandAt;
using playerlink::MemoryLetterAt;
using playerlink::UnitsPerLongNameSlot;

std::string hexByte(unsigned v) {
    // The mask keeps the value to two digits, so the text always fits.
    char text[8];
    std::snprintf(text, sizeof(text), "0x%02X", v & 0xFF);
    return text;
}

// Compares a received packet with the one its command should be; the first differing
// byte (other than `skip`) gives the reason.
bool matches(const char* what, const std::uint8_t* actual, const std::uint8_t* expected, std::size_t size,
             std::string& reason, std::optional<std::size_t> skip = std::nullopt) {
    for (std::size_t i = 0; i < size; ++i) {
        // The skipped byte is left for the caller to judge, as parseWriteFileCommand does with the
        // length byte.
        if (skip && *skip == i)
            continue;
        if (actual[i] != expected[i]) {
            reason = std::string(what) + " byte " + std::to_string(i) + " is " + hexByte(actual[i]) + ", expected " +
                     hexByte(expected[i]);
            return false;
        }
    }
    return true;
}

// Callers start from a zeroed packet and add their fields after this frame. Whatever they leave
// unfilled is therefore expected to be zero in the received packet too.
void writeFrame(std::uint8_t* packet, std::uint8_t n) {
    packet[frame::MarkAt] = frame::Mark;
    packet[frame::ZeroAt] = 0;
    packet[frame::LengthAt] = n;
    packet[frame::ColonAt] = frame::Colon;
}

std::array<std::uint8_t, ShortPacketSize> shortPacket(std::size_t n, std::initializer_list<std::uint8_t> bytes) {
    std::array<std::uint8_t, ShortPacketSize> packet{};
    writeFrame(packet.data(), static_cast<std::uint8_t>(n));
    std::size_t at = playerlink::CommandLetterAt;
    // The list must fit between the command letter and the end of the packet; bytes after it stay
    // zero.
    for (std::uint8_t b : bytes)
        packet[at++] = b;
    return packet;
}

std::optional<Memory> memoryOfLetter(std::uint8_t letter) {
    if (letter == playerlink::InternalMemoryLetter)
        return Memory::Internal;
    if (letter == playerlink::CardMemoryLetter)
        return Memory::Card;
    return std::nullopt;
}

// Has to pass before matches is called with the same size, since matches reads that many bytes
// without knowing how many arrived.
bool needLength(const char* what, std::size_t length, std::size_t wanted, std::string& reason) {
    if (length == wanted)
        return true;
    reason = std::string(what) + " packet written as " + std::to_string(length) + " bytes, expected " +
             std::to_string(wanted);
    return false;
}

}  // namespace

const char* commandName(Command command) {
    switch (command) {
    case Command::Identify: return "Identify";
    case Command::Directory: return "Directory";
    case Command::Finish: return "Finish";
    case Command::Format: return "Format";
    case Command::Erase: return "Erase";
    case Command::ReadFile: return "Read file";
    case Command::WriteFile: return "Write file";
    }
    // Reached only for a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new command is given no name.
    return "?";
}

// Tells the command from the first bytes written. Commands without a file name are compared in
// full here; for the others only the length is checked, and their contents are left to
// parseNamedCommand and parseWriteFileCommand.
bool recognizeCommand(const std::uint8_t* data, std::size_t length, CommandHead& head, std::string& reason) {
    // The length test comes first, so that the frame and the two bytes after it can be read. The
    // length byte n is not judged here: the comparisons with an expected packet cover it.
    if (length <= MemoryCommandAt || data[frame::MarkAt] != frame::Mark || data[frame::ZeroAt] != 0 ||
        data[frame::ColonAt] != frame::Colon) {
        reason = "not a command packet (no '#', 0, n, ':' frame)";
        return false;
    }
    // A packet without the frame leaves `head` as it was. After this point a refused packet may
    // leave it partly filled, so it counts only when the result is true.
    head = CommandHead{};
    const std::uint8_t b4 = data[MemoryLetterAt];
    const std::uint8_t b5 = data[MemoryCommandAt];
    // Identify and Finish carry their code where the other commands have the memory letter, so
    // they must be sorted out before that byte is read as a memory.
    if (b4 == playerlink::IdentifyCode || b4 == playerlink::FinishCode) {
        head.command = b4 == playerlink::IdentifyCode ? Command::Identify : Command::Finish;
        const auto expected = shortPacket(playerlink::FramedBytesOfShortCommand, {b4, CommandEnd});
        // The && matters: a packet of the wrong length is refused before its bytes are compared.
        return needLength(commandName(head.command), length, ShortPacketSize, reason) &&
               matches(commandName(head.command), data, expected.data(), ShortPacketSize, reason);
    }
    head.memory = memoryOfLetter(b4);
    if (!head.memory) {
        reason = "unknown command " + hexByte(b4) + " " + hexByte(b5);
        return false;
    }
    switch (b5) {
    case playerlink::DirectoryCode:
    case playerlink::FormatCode: {
        // Directory and Format packets differ only in the code byte, so one expected packet built
        // from b5 serves both.
        head.command = b5 == playerlink::DirectoryCode ? Command::Directory : Command::Format;
        const auto expected = shortPacket(playerlink::FramedBytesOfMemoryCommand, {b4, b5, CommandEnd});
        return needLength(commandName(head.command), length, ShortPacketSize, reason) &&
               matches(commandName(head.command), data, expected.data(), ShortPacketSize, reason);
    }
    case playerlink::EraseCode:
    case playerlink::ReadFileCode:
        head.command = b5 == playerlink::EraseCode ? Command::Erase : Command::ReadFile;
        // The names vary from packet to packet, so there is no fixed packet to compare with yet.
        return needLength(commandName(head.command), length, LongPacketSize, reason);
    case WriteFileCode:
        head.command = Command::WriteFile;
        // This sees just the first piece of the command, so its length is all that can be checked
        // besides the codes.
        if (length != ShortPacketSize) {
            reason = "Write file command written in a piece of " + std::to_string(length) +
                     " bytes, expected 16 pieces of 64";
            return false;
        }
        return true;
    default: reason = "unknown command " + hexByte(b4) + " " + hexByte(b5); return false;
    }
}

// Reads the fields that may vary, builds the whole packet they should give and compares the two,
// so a stray byte anywhere is refused. `packet` must hold LongPacketSize bytes. Any command other
// than Erase is treated as Read file.
bool parseNamedCommand(const std::uint8_t* packet, Command command, NamedFile& file, std::string& reason) {
    const char* what = commandName(command);
    file = NamedFile{};
    const std::uint8_t* shortName = packet + named::ShortNameAt;
    std::copy(shortName, shortName + named::StoredShortNameBytes, file.shortName.begin());
    const std::size_t units = platform::loadLittleEndian16(packet + named::LongNameLengthAt);
    // The length comes from the packet itself. It is tested before the name is copied, so that
    // both the name and the end mark after it stay inside `expected`.
    if (named::endAfterLongName(units) >= LongPacketSize) {
        reason = std::string(what) + " long-name length " + std::to_string(units) + " does not fit the packet";
        return false;
    }

    // The packet this name gives; n counts the 11 short-name characters (Erase) or the
    // 12-character text with its dot (Read file).
    const std::size_t nameText = command == Command::Erase ? named::StoredShortNameBytes : named::ShortNameTextMax;
    std::array<std::uint8_t, LongPacketSize> expected{};
    writeFrame(expected.data(), static_cast<std::uint8_t>(playerlink::FramedBytesOfMemoryCommand + nameText));
    // The memory letter is copied and so matches itself; recognizeCommand is where it is tested.
    // The code below comes from `command` instead, so a packet of another command does not match.
    expected[MemoryLetterAt] = packet[MemoryLetterAt];
    expected[MemoryCommandAt] = command == Command::Erase ? playerlink::EraseCode : playerlink::ReadFileCode;
    std::copy(file.shortName.begin(), file.shortName.end(), expected.begin() + named::ShortNameAt);
    const std::uint8_t* longName = packet + named::LongNameAt;
    // Without a long name the end mark follows directly after the 11 short-name bytes.
    if (units == 0) {
        expected[named::ShortNameAt + named::StoredShortNameBytes] = CommandEnd;
    } else {
        platform::storeLittleEndian16(expected.data() + named::LongNameLengthAt, static_cast<std::uint32_t>(units));
        std::copy(longName, longName + named::UnitBytes * units, expected.begin() + named::LongNameAt);
        expected[named::endAfterLongName(units)] = CommandEnd;
    }
    if (!matches(what, packet, expected.data(), LongPacketSize, reason))
        return false;

    // The sent length may include a closing zero: 5 units holding "SONG" and a zero give a name of
    // 4 units. Units after the zero are dropped.
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint16_t unit = platform::loadLittleEndian16(longName + named::UnitBytes * i);
        if (unit == 0)
            break;
        file.longName.push_back(unit);
    }
    // Happens when the first unit is already zero. A length of 0 is different: it means that no
    // long name was sent, and it is accepted.
    if (units > 0 && file.longName.empty()) {
        reason = std::string(what) + " long name is empty";
        return false;
    }
    return true;
}

// Checks the fields one after another, rebuilds the command from them, compares, and only then
// fills in request.file. The memory is set earlier, so the request counts only when the result is
// true. `packet` must hold the pieces joined to LongPacketSize bytes.
bool parseWriteFileCommand(const std::uint8_t* packet, WriteFileRequest& request, std::string& reason) {
    const char* what = "Write file";
    request = WriteFileRequest{};
    const auto memory = memoryOfLetter(packet[MemoryLetterAt]);
    if (!memory) {
        reason = "Write file memory letter " + hexByte(packet[MemoryLetterAt]);
        return false;
    }
    request.memory = *memory;

    const std::size_t nameLength = platform::loadBigEndian16(packet + writefile::NameLengthAt);
    const std::size_t entryBytes = platform::loadBigEndian16(packet + writefile::EntryBytesAt);
    const std::size_t entries = entryBytes / LongNameSlotBytes;
    // The entries must be whole, there must be at least one, and the end mark behind them must
    // still fit. The loops below rely on this to stay within the packet.
    if (entryBytes % LongNameSlotBytes != 0 || entries == 0 || writefile::EntriesAt + entryBytes >= LongPacketSize) {
        reason = "Write file long-name entry bytes " + std::to_string(entryBytes) + " are not 32 x N within the packet";
        return false;
    }
    const std::uint8_t* shortName = packet + writefile::ShortNameAt;
    // Computed over the short name as sent, zero bytes included; every long-name entry must carry
    // this value.
    const std::uint8_t checksum = playerlink::shortNameChecksum(shortName);

    // The name units, in order: entry e (sequence e + 1) stands at 32 x (N - 1 - e).
    std::vector<std::uint16_t> units;
    for (std::size_t e = 0; e < entries; ++e) {
        // The last part of the name is sent first. With 2 entries, the name's start is read at
        // offset 32 of the area and its continuation at offset 0.
        const std::uint8_t* entry = packet + writefile::EntriesAt + LongNameSlotBytes * (entries - 1 - e);
        if (entry[playerlink::SlotChecksumAt] != checksum) {
            reason = "Write file long-name checksum " + hexByte(entry[playerlink::SlotChecksumAt]) +
                     " does not match the short name (" + hexByte(checksum) + ")";
            return false;
        }
        for (std::size_t j = 0; j < UnitsPerLongNameSlot; ++j)
            units.push_back(playerlink::slotUnit(entry, j));
    }
    std::size_t n = 0;
    while (n < units.size() && units[n] != 0)
        ++n;
    // A closing zero is required even when the name fills its entries. It also makes units[n] a
    // valid element for the rebuilding below.
    if (n == units.size()) {
        reason = "Write file long name has no terminating zero";
        return false;
    }
    if (n == 0) {
        reason = "Write file long name is empty";
        return false;
    }
    // A dotless name of 9 to 12 bytes is sent with the name length 13, no extension, and
    // a long name counted as 13 units.
    const bool noExtension = std::all_of(shortName + writefile::ExtensionInShortName,
                                         shortName + writefile::ShortNameBytes, [](std::uint8_t b) { return b == 0; });
    const bool dotless9to12 = nameLength == writefile::DotlessNameLength && noExtension;
    const std::size_t counted = dotless9to12 ? writefile::DotlessNameLength : n + 1;
    // An entry holds 13 units. A name of 11 units counts 12 with its zero and needs 12 / 13 + 1 =
    // 1 entry; a name of 12 counts 13 and needs 2, although its zero would just fit the first.
    if (entries != counted / UnitsPerLongNameSlot + 1) {
        reason = "Write file carries " + std::to_string(entries) + " long-name entries for a name of " +
                 std::to_string(n) + " units";
        return false;
    }

    // The command these fields give, compared byte for byte.
    std::array<std::uint8_t, LongPacketSize> expected{};
    // The length byte holds only the low 8 bits of the sum, so larger sums wrap around.
    writeFrame(expected.data(), static_cast<std::uint8_t>(nameLength + entryBytes + writefile::LengthByteBase));
    expected[MemoryLetterAt] = packet[MemoryLetterAt];
    expected[MemoryCommandAt] = WriteFileCode;
    std::copy(writefile::Format.begin(), writefile::Format.end(), expected.begin() + writefile::FormatAt);
    // The date, time and size, then the name length, short name and entry bytes, as sent.
    std::copy(packet + writefile::DateAt, packet + writefile::SeparatorAt, expected.begin() + writefile::DateAt);
    expected[writefile::SeparatorAt] = writefile::Separator;
    std::copy(packet + writefile::NameLengthAt, packet + writefile::EntriesAt,
              expected.begin() + writefile::NameLengthAt);
    std::uint8_t* area = expected.data() + writefile::EntriesAt;
    // Units behind the closing zero are expected to be 0xFFFF. The fill must come before the
    // headers and units, which overwrite parts of it.
    std::fill(area, area + entryBytes, 0xFF);
    for (std::size_t e = 0; e < entries; ++e) {
        std::uint8_t* entry = area + LongNameSlotBytes * (entries - 1 - e);
        // Sequence numbers start at 1, and the entry with the highest number, first in the area,
        // is marked as the last.
        playerlink::writeSlotHeader(entry, e + 1, e + 1 == entries, checksum);
        for (std::size_t j = 0; j < UnitsPerLongNameSlot; ++j) {
            const std::size_t u = e * UnitsPerLongNameSlot + j;
            // u == n puts the closing zero in place. In the dotless case nothing from unit 13 on
            // is written, so a longer name sent that way fails the comparison.
            if (u < counted && u <= n)
                playerlink::setSlotUnit(entry, j, units[u]);
        }
    }
    expected[writefile::EntriesAt + entryBytes] = CommandEnd;
    if (!matches(what, packet, expected.data(), LongPacketSize, reason, frame::LengthAt))
        return false;
    // The length byte counts the name's bytes; for the dotless 9-to-12-byte names the
    // length field says 13, so the byte may give any of 9 to 12.
    const std::uint8_t lengthByte = packet[frame::LengthAt];
    bool lengthByteFits = lengthByte == expected[frame::LengthAt];
    // Runs only in the dotless case. It tries name lengths 9 to 12 in place of the 13 in the
    // length field, with the same wrap to 8 bits.
    for (std::size_t bytes = writefile::DotlessNameMin; dotless9to12 && bytes < writefile::DotlessNameLength; ++bytes)
        lengthByteFits =
            lengthByteFits || lengthByte == static_cast<std::uint8_t>(bytes + entryBytes + writefile::LengthByteBase);
    if (!lengthByteFits) {
        reason = "Write file length byte " + hexByte(lengthByte) + " does not fit a name of " +
                 std::to_string(nameLength) + " bytes";
        return false;
    }

    // The short name is passed on as sent, without being made valid here.
    std::copy(shortName, shortName + writefile::ShortNameBytes, request.file.shortName.begin());
    // The closing zero is left out.
    request.file.longName.assign(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(n));
    request.file.date = platform::loadBigEndian16(packet + writefile::DateAt);
    const std::uint16_t time = platform::loadBigEndian16(packet + writefile::TimeAt);
    // The VBR mark travels inside the time field, so it is read from the raw value before being
    // cleared from the time.
    request.vbr = (time & writefile::VbrMark) != 0;
    request.file.time = static_cast<std::uint16_t>(time & ~unsigned{writefile::VbrMark});  // the mark is no time bit
    request.file.size = platform::loadBigEndian32(packet + writefile::SizeAt);
    return true;
}

}  // namespace playersim
