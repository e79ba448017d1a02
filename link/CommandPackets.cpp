#include "link/CommandPackets.h"

#include "link/ClearDot.h"
#include "link/MemorySelection.h"

#include <string>

namespace playerlink {

namespace {

ShortPacket shortPacket(unsigned char n, std::initializer_list<unsigned char> commandBytes) {
    ShortPacket packet{};
    writeFrame(packet.data(), n);
    std::size_t at = 4;
    for (unsigned char b : commandBytes)
        packet[at++] = b;
    return packet;
}

// Name fields of Erase and Read file, from byte 6 on.
void writeNameFields(LongPacket& packet, const std::string& cleared, std::span<const std::uint16_t> longName) {
    // A short-name text is at most 12 characters, so its cleared form stops before byte 18.
    std::size_t at = 6;
    for (std::size_t i = 0; i < cleared.size() && i < 12; ++i)
        packet[at++] = static_cast<unsigned char>(cleared[i]);
    const std::size_t length = longName.size();
    if (length == 0) {
        packet[at] = '.';
        return;
    }
    packet[18] = static_cast<unsigned char>(length & 0xFF);
    packet[19] = static_cast<unsigned char>((length >> 8) & 0xFF);
    for (std::size_t i = 0; i < length; ++i) {
        packet[64 + 2 * i] = static_cast<unsigned char>(longName[i] & 0xFF);
        packet[65 + 2 * i] = static_cast<unsigned char>(longName[i] >> 8);
    }
    // Units 64 + 2L and 65 + 2L stay 0; the '.' follows them.
    packet[66 + 2 * length] = '.';
}

LongPacket namedPacket(int f_internal, unsigned char command, unsigned char n, std::string_view shortNameText,
                       std::span<const std::uint16_t> longName) {
    LongPacket packet{};
    writeFrame(packet.data(), n);
    packet[4] = memoryLetter(f_internal);
    packet[5] = command;
    writeNameFields(packet, ClearDot(shortNameText), longName.first(std::min<std::size_t>(longName.size(), 255)));
    return packet;
}

}  // namespace

void writeFrame(unsigned char* packet, unsigned char n) {
    packet[0] = '#';
    packet[1] = 0x00;
    packet[2] = n;
    packet[3] = ':';
}

ShortPacket buildIdentify() { return shortPacket(3, {'I', '.'}); }
ShortPacket buildDirectory(int f_internal) { return shortPacket(4, {memoryLetter(f_internal), 'G', '.'}); }
ShortPacket buildFinish() { return shortPacket(3, {'F', '.'}); }
ShortPacket buildFormat(int f_internal) { return shortPacket(4, {memoryLetter(f_internal), 'F', '.'}); }

LongPacket buildErase(int f_internal, std::string_view shortNameText, std::span<const std::uint16_t> longName) {
    const auto n = static_cast<unsigned char>(4 + ClearDot(shortNameText).size());
    return namedPacket(f_internal, 'E', n, shortNameText, longName);
}

LongPacket buildReadFile(int f_internal, std::string_view shortNameText, std::span<const std::uint16_t> longName) {
    const auto n = static_cast<unsigned char>(4 + shortNameText.size());
    return namedPacket(f_internal, 'R', n, shortNameText, longName);
}

void writeWriteFileFrame(unsigned char* packet, unsigned char n, int f_internal) {
    writeFrame(packet, n);
    packet[4] = memoryLetter(f_internal);
    packet[5] = WriteFileCode;
}

}  // namespace playerlink
