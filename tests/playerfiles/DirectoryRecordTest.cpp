// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/DirectoryRecord.h"

#include "platform/LanguageId.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace playerfiles;

namespace {

using Record = std::array<unsigned char, DirectoryRecordSize>;

// A record the way the player lays it out: the 11 short-name bytes, the size at 28, and
// `units` spread over the slots in reading order (each slot's sequence byte set when the
// record has a long name); the slot positions after `units` are filled with `fill`.
Record makeRecord(const std::string& shortName11, std::uint32_t size, const std::vector<std::uint16_t>& units = {},
                  bool longName = false, std::uint16_t fill = 0xFFFF) {
    // Starts as zeros, so without a long name the sequence bytes stay 0 and the record reads as
    // having none.
    Record r{};
    for (std::size_t i = 0; i < 11 && i < shortName11.size(); ++i)
        r[i] = static_cast<unsigned char>(shortName11[i]);
    // The size goes in low byte first: 1025 is 0x401 and is stored as 01 04 00 00.
    r[28] = size & 0xFF;
    r[29] = (size >> 8) & 0xFF;
    r[30] = (size >> 16) & 0xFF;
    r[31] = (size >> 24) & 0xFF;
    if (!longName)
        return r;
    // Byte positions of the 13 UTF-16 units within a 32-byte slot. They come in runs of 5, 6 and
    // 2, because bytes 0, 11 to 13, 26 and 27 serve other purposes.
    static constexpr std::size_t offsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    // All units are written, not just those given, so the slots behind a short name hold the fill
    // value. The 247 units take 19 slots of 13.
    for (int k = 0; k < RecordLongNameUnits; ++k) {
        // The slots follow the 32 bytes of the short entry. Unit 14 falls in the second slot, at
        // 64, as its second unit, so it is stored at bytes 67 and 68.
        const std::size_t slot = 32 + 32 * static_cast<std::size_t>(k / 13);
        const std::uint16_t unit = k < static_cast<int>(units.size()) ? units[static_cast<std::size_t>(k)] : fill;
        r[slot + offsets[k % 13]] = unit & 0xFF;
        r[slot + offsets[k % 13] + 1] = unit >> 8;
        // Numbering starts at 1, so the first slot's byte is never 0 in a record with a long name.
        r[slot] = static_cast<unsigned char>(k / 13 + 1);  // sequence byte
        r[slot + 11] = 0x0F;                               // attribute, not read
    }
    return r;
}

// Copies unit by unit without any conversion, so surrogates reach the record unchanged.
std::vector<std::uint16_t> units(const std::u16string& text) { return {text.begin(), text.end()}; }

// One zero is the name's ending NUL; more of them stand for a player that pads with zeros before
// the 0xFFFF fill.
std::vector<std::uint16_t> withZeros(std::vector<std::uint16_t> u, std::size_t zeros) {
    u.insert(u.end(), zeros, 0);
    return u;
}

}  // namespace

TEST(DirectoryRecord, DecodesNamesSizeAndTexts) {
    struct Case {
        const char* what;
        Record record;
        // Eight characters, a dot and three more, with padding spaces kept. A NUL cuts the text:
        // among the first eight it drops the dot as well ("AB"), while as first extension byte it
        // leaves "ABCDEFGH.".
        std::string shortText;
        // Counts the units before the first 0xFFFF, zeros included: "a.mp3" and its NUL give 6,
        // and 13 characters with 13 zeros give 26. With zeros to the end no 0xFFFF comes, so the
        // length is the full 247.
        int longLength;  // -1: no long name
        // The long name is shown only up to its first NUL, so padding zeros add to the length but
        // not to this text.
        std::string display;
        std::string size;
        // Made from the short name even when there is a long one. An extension cut off by a NUL
        // gives "UnKnown File", while a 0x7F ends the text at once, without the " File" ending.
        std::string type;
    } cases[] = {
        {"plain 8.3 name", makeRecord("SONG    MP3", 0), "SONG    .MP3", -1, "SONG    .MP3", "0 KB", "MP3 File"},
        {"short long name ends with one NUL", makeRecord("A       MP3", 4096, withZeros(units(u"a.mp3"), 1), true),
         "A       .MP3", 6, "a.mp3", "4 KB", "MP3 File"},
        {"4 characters: length 5", makeRecord("ABCD    WMA", 1, withZeros(units(u"abcd"), 1), true), "ABCD    .WMA", 5,
         "abcd", "1 KB", "WMA File"},
        {"13 characters then a slot of zeros",
         makeRecord("THIRTE~1MP3", 1023, withZeros(units(u"thirteen.mp3x"), 13), true), "THIRTE~1.MP3", 26,
         "thirteen.mp3x", "1 KB", "MP3 File"},
        {"13 characters then zeros to the end", makeRecord("THIRTE~1MP3", 1024, units(u"thirteen.mp3x"), true, 0),
         "THIRTE~1.MP3", 247, "thirteen.mp3x", "1 KB", "MP3 File"},
        {"name across two slots", makeRecord("LONGER~1MP3", 1025, withZeros(units(u"a longer name.mp3"), 1), true),
         "LONGER~1.MP3", 18, "a longer name.mp3", "2 KB", "MP3 File"},
        {"every unit used", makeRecord("FULL~1  MP3", 1048576, std::vector<std::uint16_t>(247, u'x'), true),
         "FULL~1  .MP3", 247, std::string(247, 'x'), "1,024 KB", "MP3 File"},
        {"Hangul long name", makeRecord("_~1     MP3", 1536000, withZeros(units(u"노래.mp3"), 1), true), "_~1     .MP3",
         7, "노래.mp3", "1,500 KB", "MP3 File"},
        {"NUL among the first 8 bytes", makeRecord(std::string("AB\0DEFGHMP3", 11), 0xFFFFFFFFu), "AB", -1, "AB",
         "4,194,304 KB", "UnKnown File"},
        {"NUL as first extension byte", makeRecord(std::string("ABCDEFGH\0P3", 11), 0), "ABCDEFGH.", -1, "ABCDEFGH.",
         "0 KB", "UnKnown File"},
        {"0x7F ends the type text", makeRecord("SONG    MP\x7F", 0), "SONG    .MP\x7F", -1, "SONG    .MP\x7F", "0 KB",
         "MP"},
        {"0x7F first: empty type", makeRecord("SONG    \x7FP3", 0), "SONG    .\x7FP3", -1, "SONG    .\x7FP3", "0 KB",
         ""},
        {"control characters pass through",
         makeRecord("\x01\x02      \x1B\x0A\x0D", 0, withZeros(units(u"a\tb\nc\x01"), 1), true),
         "\x01\x02      .\x1B\x0A\x0D", 7, "a\tb\nc\x01", "0 KB", "\x1B\x0A\x0D File"},
        {"lone surrogate shows as a replacement",
         makeRecord("X       MP3", 0, withZeros({u'a', 0xD800, u'b'}, 1), true), "X       .MP3", 4,
         "a\xEF\xBF\xBD"
         "b",
         "0 KB", "MP3 File"},
        {"lone low surrogate and a pair",
         makeRecord("X       MP3", 0, withZeros({0xDC00, 0xD83C, 0xDFB5, 0xD800}, 1), true), "X       .MP3", 5,
         "\xEF\xBF\xBD\xF0\x9F\x8E\xB5\xEF\xBF\xBD", "0 KB", "MP3 File"},
        {"long name flag set, slot 0 unused", makeRecord("EMPTY   MP3", 0, {}, true), "EMPTY   .MP3", 0, "", "0 KB",
         "MP3 File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned char* r = c.record.data();
        const std::string text = shortNameText(r);
        EXPECT_EQ(text, c.shortText);
        EXPECT_EQ(sizeText(recordFileSize(r)), c.size);
        EXPECT_EQ(typeText(text), c.type);
        // Length 0 still counts as having a long name: the record whose flag is set but whose
        // slots are unused shows an empty text and does not fall back to the short name.
        EXPECT_EQ(recordHasLongName(r), c.longLength >= 0);
        if (c.longLength >= 0) {
            std::array<std::uint16_t, RecordLongNameUnits> u{};
            const int length = recordLongName(r, u);
            EXPECT_EQ(length, c.longLength);
            // Only the units that were counted are passed on, so the 0xFFFF fill never reaches the
            // text.
            EXPECT_EQ(longNameDisplay(std::span<const std::uint16_t>(u.data(), static_cast<std::size_t>(length))),
                      c.display);
        } else {
            EXPECT_EQ(playerBytesDisplay(text, platform::EnglishLanguageId), c.display);
        }
    }
}

TEST(DirectoryRecord, SizeIsLittleEndianAtOffset28) {
    Record r{};
    r[28] = 0x78;
    r[29] = 0x56;
    r[30] = 0x34;
    r[31] = 0x12;
    // Both neighbours are 0xFF, so a read shifted by one byte or made too wide would give another
    // number.
    r[27] = 0xFF;  // the byte before is not part of it
    r[32] = 0xFF;
    EXPECT_EQ(recordFileSize(r.data()), 0x12345678u);
}

// Any started kilobyte counts: 1022976 is exactly 999 x 1024, and one byte more gives 1,000 KB.
// The largest size must give 4,194,304 KB, which adding 1023 in 32 bits before dividing would wrap
// to 0.
TEST(DirectoryRecord, SizeTextRoundsUpAndGroupsThousands) {
    struct Case {
        std::uint32_t size;
        const char* text;
    } cases[] = {
        {0, "0 KB"},
        {1, "1 KB"},
        {1023, "1 KB"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1022976, "999 KB"},
        {1022977, "1,000 KB"},
        {1048576, "1,024 KB"},
        {1536000, "1,500 KB"},
        {1024000000, "1,000,000 KB"},
        {0xFFFFFFFFu, "4,194,304 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeText(c.size), c.text) << c.size;
}

TEST(DirectoryRecord, ShortNamesShowInTheCodePageOfTheLanguage) {
    // The four high bytes and four spaces fill the eight name positions. The same bytes read as
    // two characters under the Korean id and as four under the English one, so the language must
    // be applied at display time, not when the record is decoded.
    const Record r = makeRecord("\xC7\xD1\xB1\xDB    MP3", 0);  // two Hangul syllables in code page 949
    EXPECT_EQ(playerBytesDisplay(shortNameText(r.data()), platform::KoreanLanguageId), "한글    .MP3");
    EXPECT_EQ(playerBytesDisplay(shortNameText(r.data()), platform::EnglishLanguageId), "ÇÑ±Û    .MP3");
}
