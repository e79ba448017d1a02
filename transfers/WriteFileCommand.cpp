#include "transfers/WriteFileCommand.h"

#include "link/LongNameSlot.h"

#include <algorithm>

namespace transfers {

namespace {

constexpr std::size_t ShortNameAt = 20;
constexpr std::size_t LongNameEntriesAt = 33;
constexpr std::size_t LongNameEntrySize = playerlink::LongNameSlotBytes;
constexpr std::size_t UnitsPerEntry = playerlink::UnitsPerLongNameSlot;
constexpr std::size_t MaxNameUnits = 255;
using playerlink::LongNameUnitOffsets;

void putBigEndian16(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>((value >> 8) & 0xFF);
    at[1] = static_cast<unsigned char>(value & 0xFF);
}

void putBigEndian32(unsigned char* at, std::uint32_t value) {
    putBigEndian16(at, value >> 16);
    putBigEndian16(at + 2, value & 0xFFFF);
}

struct ShortNameLayout {
    bool dotlessTwelve = false;  // a dotless name of 9 to 12 bytes: its long name counts 13 units
};

// Bytes 20 to 30 from the name bytes.
ShortNameLayout writeShortName(unsigned char* shortName, const std::string& name) {
    ShortNameLayout layout;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        const std::string base = name.substr(0, dot);
        const std::string ext = name.substr(dot + 1);
        if (base.size() > 8) {
            std::copy_n(base.begin(), 8, shortName);
        } else {
            std::copy(base.begin(), base.end(), shortName);
            std::fill(shortName + base.size(), shortName + 8, ' ');
        }
        if (ext.size() > 3) {
            std::copy_n(ext.begin(), 3, shortName + 8);
        } else {
            std::copy(ext.begin(), ext.end(), shortName + 8);
            // After a short extension of a long base the player expects 0xFF fill.
            if (base.size() > 8)
                std::fill(shortName + 8 + ext.size(), shortName + 11, 0xFF);
        }
        for (std::size_t i = 8; i < 11; ++i)
            if (shortName[i] >= 'A' && shortName[i] <= 'Z')
                shortName[i] = static_cast<unsigned char>(shortName[i] - 'A' + 'a');
        return layout;
    }
    if (name.size() <= 8) {
        std::copy(name.begin(), name.end(), shortName);
        std::fill(shortName + name.size(), shortName + 11, ' ');
    } else if (name.size() <= 12) {
        std::copy_n(name.begin(), 8, shortName);  // bytes 28 to 30 stay 0
        layout.dotlessTwelve = true;
    } else {
        std::copy_n(name.begin(), 11, shortName);
    }
    return layout;
}

}  // namespace

unsigned char shortNameChecksum(const unsigned char* shortName11) {
    unsigned char sum = 0;
    for (int i = 0; i < 11; ++i)
        sum = static_cast<unsigned char>(((sum & 1) << 7) + (sum >> 1) + shortName11[i]);
    return sum;
}

FatTimestamp fatTimestamp(int year, int month, int day, int hour, int minute) {
    const int years = ((year - 1980) % 128 + 128) % 128;
    FatTimestamp stamp;
    stamp.date = static_cast<std::uint16_t>(years * 512 + month * 32 + day);
    stamp.time = static_cast<std::uint16_t>(hour * 2048 + minute * 32);
    return stamp;
}

WriteFileCommand buildWriteFileCommand(const WriteFileDescription& description) {
    WriteFileCommand command;
    unsigned char* packet = command.packet.data();
    const std::string& name = description.nameBytes;

    packet[6] = 0x17;
    packet[7] = 0x02;
    packet[8] = 0x20;
    if (description.created) {
        putBigEndian16(packet + 9, description.created->date);
        putBigEndian16(packet + 11, description.created->time);
    } else {
        packet[9] = 0x39;
        packet[10] = 0x39;
        packet[11] = 0x39;
        packet[12] = 0x20;
    }
    if (description.vbrHeader)
        packet[12] = static_cast<unsigned char>(packet[12] + 1);  // its low bit is 0 before
    putBigEndian32(packet + 13, description.size);
    packet[17] = 0x32;

    unsigned char* shortName = packet + ShortNameAt;
    const ShortNameLayout layout = writeShortName(shortName, name);
    putBigEndian16(packet + 18, layout.dotlessTwelve ? 13u : static_cast<std::uint32_t>(name.size()));

    const std::size_t n = std::min(description.longName.size(), MaxNameUnits);
    const std::size_t length = layout.dotlessTwelve ? UnitsPerEntry : n + 1;
    const std::size_t entries = length / UnitsPerEntry + 1;
    const unsigned char checksum = shortNameChecksum(shortName);
    unsigned char* area = packet + LongNameEntriesAt;
    std::fill(area, area + LongNameEntrySize * entries, 0xFF);
    for (std::size_t e = 0; e < entries; ++e) {
        unsigned char* entry = area + LongNameEntrySize * (entries - 1 - e);
        entry[0] = static_cast<unsigned char>(e + 1 + (e == entries - 1 ? 0x40 : 0));
        entry[11] = 0x0F;
        entry[12] = 0x00;
        entry[13] = checksum;
        entry[26] = 0x00;
        entry[27] = 0x00;
        for (std::size_t j = 0; j < UnitsPerEntry; ++j) {
            const std::size_t i = UnitsPerEntry * e + j;
            if (i >= length)
                break;
            // Past the name and its terminating zero the units stay 0xFFFF.
            const std::uint16_t unit = i < n ? static_cast<std::uint16_t>(description.longName[i])
                                             : (i == n ? 0x0000 : 0xFFFF);
            entry[LongNameUnitOffsets[j]] = static_cast<unsigned char>(unit & 0xFF);
            entry[LongNameUnitOffsets[j] + 1] = static_cast<unsigned char>(unit >> 8);
        }
    }
    putBigEndian16(packet + 31, static_cast<std::uint32_t>(LongNameEntrySize * entries));
    packet[LongNameEntriesAt + LongNameEntrySize * entries] = '.';

    // The frame comes last: its length byte depends on the entry count.
    playerlink::writeWriteFileFrame(
        packet, static_cast<unsigned char>((name.size() + LongNameEntrySize * entries + 20) % 256),
        description.f_internal);

    for (std::size_t i = 0; i < 11 && shortName[i] != 0; ++i)
        command.shortName.push_back(static_cast<char>(shortName[i]));
    command.longName.assign(description.longName.begin(),
                            description.longName.begin() + static_cast<std::ptrdiff_t>(n));
    command.longName.resize(length, u'\0');
    for (std::size_t i = n + 1; i < length; ++i)
        command.longName[i] = static_cast<char16_t>(0xFFFF);
    command.longNameLength = static_cast<int>(length);
    return command;
}

}  // namespace transfers
