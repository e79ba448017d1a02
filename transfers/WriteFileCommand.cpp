// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/WriteFileCommand.h"

#include "link/LongNameSlot.h"
#include "link/PacketLayout.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <string_view>

namespace transfers {

namespace {

namespace writefile = playerlink::writefile;
using playerlink::LongNameSlotBytes;
using playerlink::UnitsPerLongNameSlot;
constexpr std::uint16_t EndUnit = 0x0000;
constexpr std::uint16_t UnusedUnit = 0xFFFF;
constexpr std::uint8_t UnusedByte = 0xFF;
// The longest name a FAT long name can hold. With its terminating zero it makes 256 units, which
// take 20 entries of 13.
constexpr std::size_t MaxNameUnits = 255;
constexpr std::size_t BaseBytes = 8;
constexpr std::size_t ExtensionBytes = writefile::ShortNameBytes - BaseBytes;

// Tells the later steps which short-name case was taken, since the name length field and the
// long-name length both depend on it.
struct ShortNameLayout {
    bool dotlessTwelve = false;  // a dotless name of 9 to 12 bytes: its long name counts 13 units
};

// The fixed format bytes, the date and time (with the VBR mark) and the size.
void writeDescriptionHeader(unsigned char* packet, const WriteFileDescription& description) {
    // Writes only its own fields; the VBR mark is added to the time's low byte, so it has to
    // follow both timestamp branches.
    std::copy(writefile::Format.begin(), writefile::Format.end(), packet + writefile::FormatAt);
    if (description.created) {
        platform::storeBigEndian16(packet + writefile::DateAt, description.created->date);
        platform::storeBigEndian16(packet + writefile::TimeAt, description.created->time);
    } else {
        std::copy(writefile::UnknownTimestamp.begin(), writefile::UnknownTimestamp.end(), packet + writefile::DateAt);
    }
    // The time's low bit is 0 before: a FAT time counts seconds in twos.
    if (description.vbrHeader)
        packet[writefile::TimeAt + 1] = static_cast<unsigned char>(packet[writefile::TimeAt + 1] + writefile::VbrMark);
    platform::storeBigEndian32(packet + writefile::SizeAt, description.size);
    packet[writefile::SeparatorAt] = writefile::Separator;
}

// The 11 short-name bytes from the name bytes.
ShortNameLayout writeShortNameBytes(unsigned char* shortName, const std::string& name) {
    // Expects the 11 bytes to be zero on entry, as some cases leave the end of the extension
    // untouched. "SONG.MP3" gives "SONG", four spaces and "mp3".
    ShortNameLayout layout;
    unsigned char* const extension = shortName + BaseBytes;
    unsigned char* const end = shortName + writefile::ShortNameBytes;
    const std::size_t dot = name.rfind('.');
    // The last dot splits the name, so "a.b.mp3" has the base "a.b". A name whose only dot comes
    // first, such as ".abc", is treated as dotless.
    if (dot != std::string::npos && dot > 0) {
        const std::string base = name.substr(0, dot);
        const std::string ext = name.substr(dot + 1);
        if (base.size() > BaseBytes) {
            // Plain truncation, with no numbered tail: "LongSongName.mp3" gives "LongSong" and
            // "mp3".
            std::copy_n(base.begin(), BaseBytes, shortName);
        } else {
            std::copy(base.begin(), base.end(), shortName);
            std::fill(shortName + base.size(), extension, ' ');
        }
        if (ext.size() > ExtensionBytes) {
            std::copy_n(ext.begin(), ExtensionBytes, extension);
        } else {
            std::copy(ext.begin(), ext.end(), extension);
            // After a short extension of a long base the player expects 0xFF fill.
            if (base.size() > BaseBytes)
                std::fill(extension + ext.size(), end, UnusedByte);
        }
        // Only the extension is lowered; the base keeps its case. Fill bytes of 0 or 0xFF lie
        // outside A to Z and pass unchanged.
        for (unsigned char* c = extension; c != end; ++c)
            if (*c >= 'A' && *c <= 'Z')
                *c = static_cast<unsigned char>(*c - 'A' + 'a');
        return layout;
    }
    if (name.size() <= BaseBytes) {
        // An empty name also comes here and gives 11 spaces.
        std::copy(name.begin(), name.end(), shortName);
        std::fill(shortName + name.size(), end, ' ');
    } else if (name.size() < writefile::DotlessNameLength) {
        std::copy_n(name.begin(), BaseBytes, shortName);  // the extension bytes stay 0
        layout.dotlessTwelve = true;
    } else {
        // The bytes go in as they are; the lowering above applies to dotted names only.
        std::copy_n(name.begin(), writefile::ShortNameBytes, shortName);
    }
    return layout;
}

// The short name and the name length field.
ShortNameLayout writeShortNamePart(unsigned char* packet, const std::string& name) {
    const ShortNameLayout layout = writeShortNameBytes(packet + writefile::ShortNameAt, name);
    // Counted in name bytes, not UTF-16 units. A dotless name of 10 bytes is announced as 13.
    const std::size_t length = layout.dotlessTwelve ? writefile::DotlessNameLength : name.size();
    platform::storeBigEndian16(packet + writefile::NameLengthAt, static_cast<std::uint32_t>(length));
    return layout;
}

// The long-name entries, the last one first, their byte count and the '.' after them;
// `length` units of the name go, and the count of entries comes back. Past the name and
// its terminating zero the units stay 0xFFFF.
std::size_t writeLongNamePart(unsigned char* packet, std::u16string_view name, std::size_t length) {
    // An exact multiple of 13 gets one entry more: a name of 12 units plus its zero is 13, which
    // gives 2 entries, the second holding nothing but 0xFFFF units.
    const std::size_t entries = length / UnitsPerLongNameSlot + 1;
    // Taken over the short name in the packet, so writeShortNamePart has to run first.
    const unsigned char checksum = playerlink::shortNameChecksum(packet + writefile::ShortNameAt);
    unsigned char* area = packet + writefile::EntriesAt;
    std::fill(area, area + LongNameSlotBytes * entries, UnusedByte);
    for (std::size_t e = 0; e < entries; ++e) {
        // With two entries, units 0 to 12 go into the second slot and the rest into the first,
        // which carries the last-entry flag.
        unsigned char* entry = area + LongNameSlotBytes * (entries - 1 - e);
        playerlink::writeSlotHeader(entry, e + 1, e == entries - 1, checksum);
        for (std::size_t j = 0; j < UnitsPerLongNameSlot; ++j) {
            const std::size_t i = UnitsPerLongNameSlot * e + j;
            if (i >= length)
                break;
            // For a dotless name of 10 units and a length of 13, units 0 to 9 are the name, unit
            // 10 is the zero, and 11 and 12 are 0xFFFF.
            const std::uint16_t unit =
                i < name.size() ? static_cast<std::uint16_t>(name[i]) : (i == name.size() ? EndUnit : UnusedUnit);
            playerlink::setSlotUnit(entry, j, unit);
        }
    }
    const std::size_t entryBytes = LongNameSlotBytes * entries;
    platform::storeBigEndian16(packet + writefile::EntryBytesAt, static_cast<std::uint32_t>(entryBytes));
    packet[writefile::EntriesAt + entryBytes] = playerlink::CommandEnd;
    return entries;
}

}  // namespace

FatTimestamp fatTimestamp(int year, int month, int day, int hour, int minute) {
    // The year field has 7 bits, so years wrap into 0 to 127. The second step is needed because %
    // keeps the sign: 1979 gives -1, then 127.
    const int years = ((year - 1980) % 128 + 128) % 128;
    FatTimestamp stamp;
    // 15 March 2024 gives 44 * 512 + 3 * 32 + 15 = 22639.
    stamp.date = static_cast<std::uint16_t>(years * 512 + month * 32 + day);
    // The seconds are left at 0, which keeps the low bit free for the VBR mark.
    stamp.time = static_cast<std::uint16_t>(hour * 2048 + minute * 32);
    return stamp;
}

WriteFileCommand buildWriteFileCommand(const WriteFileDescription& description) {
    WriteFileCommand command;
    unsigned char* packet = command.packet.data();
    const std::string& name = description.nameBytes;

    writeDescriptionHeader(packet, description);
    const ShortNameLayout layout = writeShortNamePart(packet, name);
    const std::size_t n = std::min(description.longName.size(), MaxNameUnits);
    // The normal length is the name plus its terminating zero; the dotless case always fills
    // exactly one entry's worth of units.
    const std::size_t length = layout.dotlessTwelve ? UnitsPerLongNameSlot : n + 1;
    const std::u16string_view longName(description.longName.data(), n);
    const std::size_t entries = writeLongNamePart(packet, longName, length);

    // The frame comes last: its length byte depends on the entry count.
    playerlink::writeWriteFileFrame(
        packet,
        static_cast<unsigned char>((name.size() + LongNameSlotBytes * entries + writefile::LengthByteBase) % 256),
        description.f_internal);

    // Stops at the first zero byte, so a dotless name of 9 to 12 bytes comes back as its first 8.
    const unsigned char* shortName = packet + writefile::ShortNameAt;
    for (std::size_t i = 0; i < writefile::ShortNameBytes && shortName[i] != 0; ++i)
        command.shortName.push_back(static_cast<char>(shortName[i]));
    // Rebuilds the units as they went into the packet: the name, a zero at n, then 0xFFFF up to
    // length.
    command.longName.assign(longName);
    command.longName.resize(length, u'\0');
    for (std::size_t i = n + 1; i < length; ++i)
        command.longName[i] = static_cast<char16_t>(UnusedUnit);
    command.longNameLength = static_cast<int>(length);
    // The extra one is the short-name entry that follows the long-name entries in a FAT directory.
    command.directoryEntries = static_cast<int>(entries) + 1;
    return command;
}

}  // namespace transfers
