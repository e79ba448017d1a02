#include "playersim/firmware/CommandPackets.h"

#include "playersim/firmware/LongNameSlot.h"

#include <array>
#include <cstdio>
#include <initializer_list>

namespace playersim {

namespace {

std::string hexByte(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof(text), "0x%02X", v & 0xFF);
    return text;
}

// Compares a received packet with the one its command should be; the first differing
// byte (other than `skip`) gives the reason.
bool matches(const char* what, const std::uint8_t* actual, const std::uint8_t* expected, std::size_t size,
             std::string& reason, std::optional<std::size_t> skip = std::nullopt) {
    for (std::size_t i = 0; i < size; ++i) {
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

void frame(std::uint8_t* packet, std::uint8_t n) {
    packet[0] = '#';
    packet[1] = 0;
    packet[2] = n;
    packet[3] = ':';
}

std::array<std::uint8_t, ShortPacketSize> shortPacket(std::uint8_t n, std::initializer_list<std::uint8_t> bytes) {
    std::array<std::uint8_t, ShortPacketSize> packet{};
    frame(packet.data(), n);
    std::size_t at = 4;
    for (std::uint8_t b : bytes)
        packet[at++] = b;
    return packet;
}

std::optional<Memory> memoryOfLetter(std::uint8_t letter) {
    if (letter == 'M')
        return Memory::Internal;
    if (letter == 'S')
        return Memory::Card;
    return std::nullopt;
}

bool needLength(const char* what, std::size_t length, std::size_t wanted, std::string& reason) {
    if (length == wanted)
        return true;
    reason = std::string(what) + " packet written as " + std::to_string(length) + " bytes, expected " +
             std::to_string(wanted);
    return false;
}

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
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
    return "?";
}

bool recognizeCommand(const std::uint8_t* data, std::size_t length, CommandHead& head, std::string& reason) {
    if (length < 6 || data[0] != '#' || data[1] != 0 || data[3] != ':') {
        reason = "not a command packet (no '#', 0, n, ':' frame)";
        return false;
    }
    head = CommandHead{};
    const std::uint8_t b4 = data[4];
    const std::uint8_t b5 = data[5];
    if (b4 == 'I' || b4 == 'F') {
        head.command = b4 == 'I' ? Command::Identify : Command::Finish;
        const auto expected = shortPacket(3, {b4, '.'});
        return needLength(commandName(head.command), length, ShortPacketSize, reason) &&
               matches(commandName(head.command), data, expected.data(), ShortPacketSize, reason);
    }
    head.memory = memoryOfLetter(b4);
    if (!head.memory) {
        reason = "unknown command " + hexByte(b4) + " " + hexByte(b5);
        return false;
    }
    switch (b5) {
    case 'G':
    case 'F': {
        head.command = b5 == 'G' ? Command::Directory : Command::Format;
        const auto expected = shortPacket(4, {b4, b5, '.'});
        return needLength(commandName(head.command), length, ShortPacketSize, reason) &&
               matches(commandName(head.command), data, expected.data(), ShortPacketSize, reason);
    }
    case 'E':
    case 'R':
        head.command = b5 == 'E' ? Command::Erase : Command::ReadFile;
        return needLength(commandName(head.command), length, LongPacketSize, reason);
    case WriteFileCode:
        head.command = Command::WriteFile;
        if (length != ShortPacketSize) {
            reason = "Write file command written in a piece of " + std::to_string(length) +
                     " bytes, expected 16 pieces of 64";
            return false;
        }
        return true;
    default:
        reason = "unknown command " + hexByte(b4) + " " + hexByte(b5);
        return false;
    }
}

bool parseNamedCommand(const std::uint8_t* packet, Command command, NamedFile& file, std::string& reason) {
    const char* what = commandName(command);
    file = NamedFile{};
    std::copy(packet + 6, packet + 17, file.shortName.begin());
    const std::size_t units = packet[18] | packet[19] << 8;  // low byte first
    if (66 + 2 * units >= LongPacketSize) {
        reason = std::string(what) + " long-name length " + std::to_string(units) + " does not fit the packet";
        return false;
    }

    // The packet this name gives; n counts the 11 short-name characters (Erase) or the
    // 12-character text with its dot (Read file).
    std::array<std::uint8_t, LongPacketSize> expected{};
    frame(expected.data(), command == Command::Erase ? 15 : 16);
    expected[4] = packet[4];
    expected[5] = command == Command::Erase ? 'E' : 'R';
    std::copy(file.shortName.begin(), file.shortName.end(), expected.begin() + 6);
    if (units == 0) {
        expected[17] = '.';
    } else {
        expected[18] = packet[18];
        expected[19] = packet[19];
        for (std::size_t i = 0; i < units; ++i) {
            expected[64 + 2 * i] = packet[64 + 2 * i];
            expected[65 + 2 * i] = packet[65 + 2 * i];
        }
        expected[66 + 2 * units] = '.';
    }
    if (!matches(what, packet, expected.data(), LongPacketSize, reason))
        return false;

    for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<std::uint16_t>(packet[64 + 2 * i] | packet[65 + 2 * i] << 8);
        if (unit == 0)
            break;
        file.longName.push_back(unit);
    }
    if (units > 0 && file.longName.empty()) {
        reason = std::string(what) + " long name is empty";
        return false;
    }
    return true;
}

bool parseWriteFileCommand(const std::uint8_t* packet, WriteFileRequest& request, std::string& reason) {
    const char* what = "Write file";
    request = WriteFileRequest{};
    const auto memory = memoryOfLetter(packet[4]);
    if (!memory) {
        reason = "Write file memory letter " + hexByte(packet[4]);
        return false;
    }
    request.memory = *memory;

    const std::size_t nameLength = bigEndian(packet + 18, 2);
    const std::size_t entryBytes = bigEndian(packet + 31, 2);
    const std::size_t entries = entryBytes / LongNameSlotSize;
    if (entryBytes % LongNameSlotSize != 0 || entries == 0 || 33 + entryBytes >= LongPacketSize) {
        reason = "Write file long-name entry bytes " + std::to_string(entryBytes) + " are not 32 x N within the packet";
        return false;
    }
    const std::uint8_t* shortName = packet + 20;
    const std::uint8_t checksum = shortNameChecksum(shortName);

    // The name units, in order: entry e (sequence e + 1) stands at 32 x (N - 1 - e).
    std::vector<std::uint16_t> units;
    for (std::size_t e = 0; e < entries; ++e) {
        const std::uint8_t* entry = packet + 33 + LongNameSlotSize * (entries - 1 - e);
        if (entry[13] != checksum) {
            reason = "Write file long-name checksum " + hexByte(entry[13]) + " does not match the short name (" +
                     hexByte(checksum) + ")";
            return false;
        }
        for (std::size_t j = 0; j < UnitsPerSlot; ++j)
            units.push_back(slotUnit(entry, j));
    }
    std::size_t n = 0;
    while (n < units.size() && units[n] != 0)
        ++n;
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
    const bool dotless9to12 = nameLength == 13 && shortName[8] == 0 && shortName[9] == 0 && shortName[10] == 0;
    const std::size_t counted = dotless9to12 ? 13 : n + 1;
    if (entries != counted / UnitsPerSlot + 1) {
        reason = "Write file carries " + std::to_string(entries) + " long-name entries for a name of " +
                 std::to_string(n) + " units";
        return false;
    }

    // The command these fields give, compared byte for byte.
    std::array<std::uint8_t, LongPacketSize> expected{};
    frame(expected.data(), static_cast<std::uint8_t>(nameLength + entryBytes + 20));
    expected[4] = packet[4];
    expected[5] = WriteFileCode;
    expected[6] = 0x17;
    expected[7] = 0x02;
    expected[8] = 0x20;
    std::copy(packet + 9, packet + 17, expected.begin() + 9);  // date, time, size
    expected[17] = 0x32;
    std::copy(packet + 18, packet + 33, expected.begin() + 18);  // name length, short name, entry bytes
    std::uint8_t* area = expected.data() + 33;
    std::fill(area, area + entryBytes, 0xFF);
    for (std::size_t e = 0; e < entries; ++e) {
        std::uint8_t* entry = area + LongNameSlotSize * (entries - 1 - e);
        entry[0] = static_cast<std::uint8_t>((e + 1) | (e + 1 == entries ? LastSlotFlag : 0));
        entry[11] = LongNameAttribute;
        entry[12] = 0;
        entry[13] = checksum;
        entry[26] = 0;
        entry[27] = 0;
        for (std::size_t j = 0; j < UnitsPerSlot; ++j) {
            const std::size_t u = e * UnitsPerSlot + j;
            if (u < counted && u <= n)
                setSlotUnit(entry, j, units[u]);
        }
    }
    expected[33 + entryBytes] = '.';
    if (!matches(what, packet, expected.data(), LongPacketSize, reason, std::size_t{2}))
        return false;
    // Byte 2 counts the name's bytes; for the dotless 9-to-12-byte names the length field
    // says 13, so the byte may give any of 9 to 12.
    bool lengthByteFits = packet[2] == expected[2];
    for (std::size_t bytes = 9; dotless9to12 && bytes <= 12; ++bytes)
        lengthByteFits = lengthByteFits || packet[2] == static_cast<std::uint8_t>(bytes + entryBytes + 20);
    if (!lengthByteFits) {
        reason = "Write file length byte " + hexByte(packet[2]) + " does not fit a name of " +
                 std::to_string(nameLength) + " bytes";
        return false;
    }

    std::copy(shortName, shortName + 11, request.file.shortName.begin());
    request.file.longName.assign(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(n));
    request.file.date = static_cast<std::uint16_t>(bigEndian(packet + 9, 2));
    const auto time = static_cast<std::uint16_t>(bigEndian(packet + 11, 2));
    request.vbr = (time & 1) != 0;
    request.file.time = static_cast<std::uint16_t>(time & ~1u);  // the VBR mark is no time bit
    request.file.size = bigEndian(packet + 13, 4);
    return true;
}

}  // namespace playersim
