// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/CommandPackets.h"

#include "link/ClearDot.h"
#include "link/MemorySelection.h"
#include "platform/ByteOrder.h"

#include <string>

namespace playerlink {

namespace {

// n is written as given, not computed from commandBytes, so the two must agree: n is the number of
// command bytes plus one for the ':'. Identify passes two bytes and n = 3.
ShortPacket shortPacket(unsigned char n, std::initializer_list<unsigned char> commandBytes) {
    ShortPacket packet{};
    writeFrame(packet.data(), n);
    std::size_t at = CommandLetterAt;
    for (unsigned char b : commandBytes)
        packet[at++] = b;
    return packet;
}

// Name fields of Erase and Read file, after the command letter.
void writeNameFields(LongPacket& packet, const std::string& cleared, std::span<const std::uint16_t> longName) {
    // A short-name text is at most 12 characters, so its cleared form stops before the
    // long name's length.
    std::size_t at = named::ShortNameAt;
    // Leaves `at` just past the name, where the '.' goes if there is no long name: 11 characters
    // fill bytes 6 to 16, so the '.' lands at 17.
    for (std::size_t i = 0; i < cleared.size() && i < named::ShortNameTextMax; ++i)
        packet[at++] = static_cast<unsigned char>(cleared[i]);
    const std::size_t length = longName.size();
    if (length == 0) {
        packet[at] = CommandEnd;
        return;
    }
    // With a long name the '.' moves behind its units: for 5 units it stands at 64 + 2 x 6 = 76.
    platform::storeLittleEndian16(packet.data() + named::LongNameLengthAt, static_cast<std::uint32_t>(length));
    for (std::size_t i = 0; i < length; ++i)
        platform::storeLittleEndian16(packet.data() + named::LongNameAt + named::UnitBytes * i, longName[i]);
    // The unit after the L units stays 0; the '.' follows it.
    packet[named::endAfterLongName(length)] = CommandEnd;
}

LongPacket namedPacket(int f_internal, unsigned char command, unsigned char n, std::string_view shortNameText,
                       std::span<const std::uint16_t> longName) {
    // The zero fill matters: the gap before the long name and the unit after it are never written.
    LongPacket packet{};
    writeFrame(packet.data(), n);
    packet[MemoryLetterAt] = memoryLetter(f_internal);
    packet[MemoryCommandAt] = command;
    // The cut keeps the packet in bounds: 255 units put the '.' at byte 576 of 1024. The stored
    // count is that of the shortened name.
    writeNameFields(packet, ClearDot(shortNameText),
                    longName.first(std::min(longName.size(), named::MaxLongNameUnits)));
    return packet;
}

}  // namespace

// Touches bytes 0 to 3 only; the caller supplies a buffer that is already zeroed.
void writeFrame(unsigned char* packet, unsigned char n) {
    packet[frame::MarkAt] = frame::Mark;
    packet[frame::ZeroAt] = 0x00;
    packet[frame::LengthAt] = n;
    packet[frame::ColonAt] = frame::Colon;
}

ShortPacket buildIdentify() { return shortPacket(FramedBytesOfShortCommand, {IdentifyCode, CommandEnd}); }
ShortPacket buildDirectory(int f_internal) {
    return shortPacket(FramedBytesOfMemoryCommand, {memoryLetter(f_internal), DirectoryCode, CommandEnd});
}
ShortPacket buildFinish() { return shortPacket(FramedBytesOfShortCommand, {FinishCode, CommandEnd}); }
ShortPacket buildFormat(int f_internal) {
    return shortPacket(FramedBytesOfMemoryCommand, {memoryLetter(f_internal), FormatCode, CommandEnd});
}

LongPacket buildErase(int f_internal, std::string_view shortNameText, std::span<const std::uint16_t> longName) {
    // Counts the name as it is sent, without its dot: 12 characters give 4 + 11 = 15. The long
    // name is not counted.
    const auto n = static_cast<unsigned char>(FramedBytesOfMemoryCommand + ClearDot(shortNameText).size());
    return namedPacket(f_internal, EraseCode, n, shortNameText, longName);
}

LongPacket buildReadFile(int f_internal, std::string_view shortNameText, std::span<const std::uint16_t> longName) {
    const auto n = static_cast<unsigned char>(FramedBytesOfMemoryCommand + shortNameText.size());
    return namedPacket(f_internal, ReadFileCode, n, shortNameText, longName);
}

// Fills bytes 0 to 5 and leaves the rest alone; the file description starts at byte 6. The caller
// works out n, which depends on the name and its entries.
void writeWriteFileFrame(unsigned char* packet, unsigned char n, int f_internal) {
    writeFrame(packet, n);
    packet[MemoryLetterAt] = memoryLetter(f_internal);
    packet[MemoryCommandAt] = WriteFileCode;
}

}  // namespace playerlink
