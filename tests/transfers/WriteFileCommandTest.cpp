// SPDX-License-Identifier: GPL-3.0-or-later
// The Write file command, byte for byte, for the naming rules and the time stamp.

#include "link/MemorySelection.h"
#include "platform/CodePage.h"
#include "transfers/WriteFileCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace transfers;

namespace {

// Builds Write file commands from descriptions and compares the packet with bytes worked out by
// hand, together with the names and lengths returned beside it. nameCases() holds one row for each
// naming rule, and checkCase() walks the packet from its header through the long-name entries to
// the closing dot and the zeros after it. The later tests cover what those rows leave out:
// double-byte names, the time stamp and size bytes, and the longest name on the card. This
// constant is the fill for unused name units.
constexpr std::uint16_t F = 0xFFFF;

// The counts differ on purpose: nameLength goes into the packet, while tableLength is returned
// beside it and includes the ending zero. "A.mp3" has 5 and 6. The number of entries follows as
// tableLength / 13 + 1, so 13 units already take two entries.
struct NameCase {
    const char* label;
    std::string nameBytes;
    std::u16string longName;
    std::string shortName11;                          // bytes 20 to 30
    unsigned nameLength;                              // bytes 18-19
    std::vector<std::vector<std::uint16_t>> entries;  // in block order, 13 units each
    std::vector<unsigned char> sequence;              // sequence bytes in block order
    std::string tableShortName;
    int tableLength;
};

std::vector<std::uint16_t> unitsOfEntry(const unsigned char* entry) {
    // The 13 name units of a long-name entry sit in three groups of 5, 6 and 2. The bytes skipped
    // between them are the attribute, type, checksum and cluster fields, which checkCase() tests
    // on their own.
    static const int offsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    std::vector<std::uint16_t> units;
    for (int at : offsets)
        units.push_back(static_cast<std::uint16_t>(entry[at] | entry[at + 1] << 8));
    return units;
}

// Stops at the text's ending zero without adding it, so a case that expects the zero unit lists it
// at the start of rest.
std::vector<std::uint16_t> ascii(const char* text, std::vector<std::uint16_t> rest) {
    std::vector<std::uint16_t> units;
    for (const char* p = text; *p; ++p)
        units.push_back(static_cast<unsigned char>(*p));
    units.insert(units.end(), rest.begin(), rest.end());
    return units;
}

// The parentheses matter: they make 13 copies of F, where braces would make a vector of the two
// values 13 and F.
const std::vector<std::uint16_t> AllF(13, F);

// Gives the Korean code page bytes, where a Hangul character takes two bytes but one UTF-16 unit.
std::string cp949(const std::u16string& text) { return platform::utf16ToCodePage(text, 949); }

// Entries are listed in packet order, with the end of the name first. The short name pads with
// spaces, but a base longer than 8 with an extension under 3 bytes is filled with 0xFF. A dotless
// name of 10 is a case apart: it gets three zero bytes and both lengths are 13, which gives it a
// second entry. Its string needs the explicit length 11 to keep those zeros.
std::vector<NameCase> nameCases() {
    // clang-format off
    return {
        {"base 1, ext 3", "A.mp3", u"A.mp3", std::string("A       mp3"), 5,
         {ascii("A.mp3", {0, F, F, F, F, F, F, F})}, {0x41}, "A       mp3", 6},
        {"12 characters with a dot", "abcdefgh.mp3", u"abcdefgh.mp3", "abcdefghmp3", 12,
         {AllF, ascii("abcdefgh.mp3", {0})}, {0x42, 0x01}, "abcdefghmp3", 13},
        {"dotless 10 characters", "abcdefghij", u"abcdefghij", std::string("abcdefgh\0\0\0", 11), 13,
         {AllF, ascii("abcdefghij", {0, F, F})}, {0x42, 0x01}, "abcdefgh", 13},
        {"long base, 2-byte ext", "abcdefghij.mp", u"abcdefghij.mp", "abcdefghmp\xFF", 13,
         {ascii("", {0, F, F, F, F, F, F, F, F, F, F, F, F}), ascii("abcdefghij.mp", {})}, {0x42, 0x01},
         "abcdefghmp\xFF", 14},
        {"upper-case extension lowered, base kept", "Song.MP3", u"Song.MP3", "Song    mp3", 8,
         {ascii("Song.MP3", {0, F, F, F, F})}, {0x41}, "Song    mp3", 9},
        {"long extension cut, no fill", "track.flac", u"track.flac", "track   fla", 10,
         {ascii("track.flac", {0, F, F})}, {0x41}, "track   fla", 11},
        {"dotless 8 bytes", "READMEXX", u"READMEXX", "READMEXX   ", 8, {ascii("READMEXX", {0, F, F, F, F})},
         {0x41}, "READMEXX   ", 9},
        {"leading dot only", ".hidden", u".hidden", ".hidden    ", 7, {ascii(".hidden", {0, F, F, F, F, F})},
         {0x41}, ".hidden    ", 8},
        {"dotless 14 bytes", "abcdefghijklmn", u"abcdefghijklmn", "abcdefghijk", 14,
         {ascii("n", {0, F, F, F, F, F, F, F, F, F, F, F}), ascii("abcdefghijklm", {})}, {0x42, 0x01}, "abcdefghijk",
         15},
        {"long base, empty ext", "abcdefghij.", u"abcdefghij.", "abcdefgh\xFF\xFF\xFF", 11,
         {ascii("abcdefghij.", {0, F})}, {0x41}, "abcdefgh\xFF\xFF\xFF", 12},
    };
    // clang-format on
}

void checkCase(const NameCase& c, const WriteFileCommand& command) {
    SCOPED_TRACE(c.label);
    const auto& p = command.packet;
    const std::size_t n = c.entries.size();
    EXPECT_EQ(p[0], '#');
    EXPECT_EQ(p[1], 0);
    // One byte holds the length, so it wraps at 256. "A.mp3" gives 5 + 32 + 20 = 57.
    EXPECT_EQ(p[2], (c.nameBytes.size() + 32 * n + 20) % 256);
    EXPECT_EQ(p[3], ':');
    EXPECT_EQ(p[4], 'M');
    EXPECT_EQ(p[5], 0x90);
    EXPECT_EQ(p[6], 0x17);
    EXPECT_EQ(p[7], 0x02);
    EXPECT_EQ(p[8], 0x20);
    EXPECT_EQ(p[17], 0x32);
    // Two-byte numbers in the packet have the high byte first, unlike the name units inside the
    // entries.
    EXPECT_EQ(p[18] << 8 | p[19], static_cast<int>(c.nameLength));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[20]), 11), c.shortName11);
    EXPECT_EQ(p[31] << 8 | p[32], static_cast<int>(32 * n));
    unsigned char sum = 0;
    // The FAT short-name checksum: rotate the sum right by one bit, then add the next byte. For "A
    // mp3" the sum is 65 after the A, and the first space makes it 128 + 32 + 32 = 192. Every
    // entry has to carry the same sum.
    for (int i = 20; i < 31; ++i)
        sum = static_cast<unsigned char>(((sum & 1) << 7) + (sum >> 1) + p[i]);
    for (std::size_t e = 0; e < n; ++e) {
        const unsigned char* entry = &p[33 + 32 * e];
        EXPECT_EQ(entry[0], c.sequence[e]) << "entry " << e;
        EXPECT_EQ(entry[11], 0x0F);
        EXPECT_EQ(entry[12], 0x00);
        EXPECT_EQ(entry[13], sum);
        EXPECT_EQ(entry[26], 0);
        EXPECT_EQ(entry[27], 0);
        EXPECT_EQ(unitsOfEntry(entry), c.entries[e]) << "entry " << e;
    }
    EXPECT_EQ(p[33 + 32 * n], '.');
    // ASSERT stops at the first stray byte instead of reporting each one in the rest of the
    // packet.
    for (std::size_t i = 34 + 32 * n; i < p.size(); ++i)
        ASSERT_EQ(p[i], 0) << "byte " << i;
    EXPECT_EQ(command.shortName, c.tableShortName);
    EXPECT_EQ(command.longNameLength, c.tableLength);
}

}  // namespace

TEST(WriteFileCommand, NamingRulesByteForByte) {
    for (const NameCase& c : nameCases()) {
        WriteFileDescription d;
        d.nameBytes = c.nameBytes;
        d.longName = c.longName;
        // The size and time bytes 9 to 16 are not looked at by checkCase().
        d.size = 1234;
        checkCase(c, buildWriteFileCommand(d));
    }
}

TEST(WriteFileCommand, KoreanNameCountsBytesAndKeepsUnicodeLongName) {
    const std::u16string name = u"노래.mp3";
    WriteFileDescription d;
    d.nameBytes = cp949(name);
    ASSERT_EQ(d.nameBytes.size(), 8u);  // two double-byte characters, '.', "mp3"
    d.longName = name;
    const WriteFileCommand c = buildWriteFileCommand(d);
    // The packet counts the name in bytes, 8 here, while longNameLength counts units with the
    // ending zero, 6 + 1 = 7.
    EXPECT_EQ(c.packet[2], 8 + 32 + 20);
    EXPECT_EQ(c.packet[18] << 8 | c.packet[19], 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c.packet[20]), 4), d.nameBytes.substr(0, 4));
    // The base is padded by bytes as well: four bytes of Korean text leave room for four spaces.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c.packet[24]), 7), "    mp3");
    const std::vector<std::uint16_t> expected = {u'노', u'래', '.', 'm', 'p', '3', 0, F, F, F, F, F, F};
    EXPECT_EQ(unitsOfEntry(&c.packet[33]), expected);
    EXPECT_EQ(c.packet[33], 0x41);
    EXPECT_EQ(c.longNameLength, 7);
    EXPECT_EQ(c.longName, std::u16string(u"노래.mp3") + u'\0');
}

TEST(WriteFileCommand, TimeStampSizeAndVbrMark) {
    struct Case {
        const char* label;
        std::optional<FatTimestamp> created;
        bool vbr;
        std::array<unsigned char, 4> bytes9to12;
    };
    const FatTimestamp stamp = fatTimestamp(2024, 3, 15, 13, 45);
    // A FAT date packs the years since 1980, the month and the day: 44, 3 and 15 give 0x586F. The
    // time 13:45 gives 0x6DA0, and the two are sent high byte first.
    ASSERT_EQ(stamp.date, 44 * 512 + 3 * 32 + 15);
    ASSERT_EQ(stamp.time, 13 * 2048 + 45 * 32);
    // The VBR mark is the lowest bit of the last byte, so A0 becomes A1 and 20 becomes 21. That
    // bit belongs to the seconds of a FAT time, which fatTimestamp() does not take, so hour and
    // minute stay intact.
    const Case cases[] = {
        {"unreadable", std::nullopt, false, {0x39, 0x39, 0x39, 0x20}},
        {"unreadable, VBR", std::nullopt, true, {0x39, 0x39, 0x39, 0x21}},
        {"stamped", stamp, false, {0x58, 0x6F, 0x6D, 0xA0}},
        {"stamped, VBR", stamp, true, {0x58, 0x6F, 0x6D, 0xA1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFileDescription d;
        d.nameBytes = "a.mp3";
        d.longName = u"a.mp3";
        d.created = c.created;
        d.vbrHeader = c.vbr;
        // Four different bytes, so a wrong byte order would show.
        d.size = 0x01020304;
        const WriteFileCommand cmd = buildWriteFileCommand(d);
        EXPECT_EQ((std::array<unsigned char, 4>{cmd.packet[9], cmd.packet[10], cmd.packet[11], cmd.packet[12]}),
                  c.bytes9to12);
        EXPECT_EQ((std::array<unsigned char, 4>{cmd.packet[13], cmd.packet[14], cmd.packet[15], cmd.packet[16]}),
                  (std::array<unsigned char, 4>{1, 2, 3, 4}));
    }
}

TEST(WriteFileCommand, FatDateWrapsYearsAt128) {
    EXPECT_EQ(fatTimestamp(1980, 1, 1, 0, 0).date, 1 * 32 + 1);
    EXPECT_EQ(fatTimestamp(2107, 12, 31, 23, 59).date, 127 * 512 + 12 * 32 + 31);
    // The year has 7 bits, so 2107 is the last that fits, as 127; 2108 wraps to 0 and reads as
    // 1980.
    EXPECT_EQ(fatTimestamp(2108, 1, 1, 0, 0).date, 1 * 32 + 1);
    EXPECT_EQ(fatTimestamp(2000, 1, 1, 23, 59).time, 23 * 2048 + 59 * 32);
}

TEST(WriteFileCommand, CardMemoryLetterAndLengthByteModulo) {
    WriteFileDescription d;
    // 19 full entries hold 247 of the 255 units and the last 8 need a twentieth.
    d.nameBytes = std::string(250, 'x') + ".mp3";  // 254 bytes, 255 units with the zero: N = 20
    d.longName = std::u16string(250, u'x') + u".mp3";
    d.f_internal = playerlink::CardSelected;
    const WriteFileCommand c = buildWriteFileCommand(d);
    EXPECT_EQ(c.packet[4], 'S');
    // 254 + 640 + 20 = 914, which leaves 146 after the wrap. The entry size below has two bytes
    // and keeps its full 640.
    EXPECT_EQ(c.packet[2], (254 + 32 * 20 + 20) % 256);
    EXPECT_EQ(c.packet[31] << 8 | c.packet[32], 640);
    // The first entry in the packet has the highest number, with 0x40 added to mark it as the end
    // of the name.
    EXPECT_EQ(c.packet[33], 0x40 + 20);
    EXPECT_EQ(c.packet[33 + 640], '.');
}
