// SPDX-License-Identifier: GPL-3.0-or-later
// Command packets byte for byte: every byte named in a case must match, every other byte
// of the packet must be zero.

#include "link/CommandPackets.h"
#include "link/MemorySelection.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace playerlink;

namespace {

using Bytes = std::map<std::size_t, unsigned char>;

// '#', 0, n, ':' then the given bytes from byte 4 on.
Bytes framed(unsigned char n, std::initializer_list<unsigned char> from4) {
    // Byte 1 is left out, so expectPacket demands zero there. `n` is passed in, not counted:
    // identify has 3 with only two bytes after the colon, giving '#', 0, 3, ':', 'I', '.'.
    Bytes b{{0, '#'}, {2, n}, {3, ':'}};
    std::size_t at = 4;
    for (unsigned char c : from4)
        b[at++] = c;
    return b;
}

// Takes the map by value and returns it, so calls can be nested. The twelve characters of "SONG
// MP3." placed at 6 fill bytes 6 to 17, just short of the length field at 18.
Bytes withText(Bytes b, std::size_t at, std::string_view text) {
    for (char c : text)
        b[at++] = static_cast<unsigned char>(c);
    return b;
}

template <std::size_t N>
void expectPacket(const std::array<unsigned char, N>& packet, const Bytes& expected) {
    // Walks the packet and not the map, so a stray non-zero byte is caught as well as a wrong one;
    // an expected position at or beyond N would never be compared.
    for (std::size_t i = 0; i < N; ++i) {
        auto it = expected.find(i);
        const unsigned char want = it == expected.end() ? 0 : it->second;
        EXPECT_EQ(packet[i], want) << "byte " << i;
    }
}

// The unused parameter gives these the same signature as buildDirectory and buildFormat, so one
// table of function pointers can hold all four.
ShortPacket identify(int) { return buildIdentify(); }
ShortPacket finish(int) { return buildFinish(); }

}  // namespace

TEST(CommandPackets, ShortCommands) {
    struct Case {
        int internal;
        ShortPacket (*build)(int f_internal);
        Bytes expected;
    } cases[] = {
        {1, identify, framed(3, {'I', '.'})},
        {0, identify, framed(3, {'I', '.'})},
        {1, finish, framed(3, {'F', '.'})},
        {0, finish, framed(3, {'F', '.'})},
        {1, buildDirectory, framed(4, {'M', 'G', '.'})},
        {0, buildDirectory, framed(4, {'S', 'G', '.'})},
        {1, buildFormat, framed(4, {'M', 'F', '.'})},
        {0, buildFormat, framed(4, {'S', 'F', '.'})},
    };
    for (const Case& c : cases)
        expectPacket(c.build(c.internal), c.expected);
}

TEST(CommandPackets, EraseAndReadFileNameFields) {
    const std::vector<std::uint16_t> longName = {'a', '.', 'm', 'p', '3', 0};  // L = 6
    // Unit i sits at 64 + 2i, low byte first. The closing NUL counts towards the 6 and lies at 74;
    // bytes 76 and 77 stay zero, so the dot lands at 66 + 2 * 6 = 78.
    Bytes longFields{{18, 6}, {19, 0}, {64, 'a'}, {66, '.'}, {68, 'm'}, {70, 'p'}, {72, '3'}, {78, '.'}};
    auto withLong = [&](Bytes b) {
        // Lays the long-name bytes over the short-name frame. The frames given here end without a
        // dot, because the dot after the long name replaces the one at byte 17.
        for (auto [k, v] : longFields)
            b[k] = v;
        return b;
    };
    struct Case {
        const char* what;
        int internal;
        bool read;
        std::vector<std::uint16_t> name;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"erase, internal, short name only", 1, false, {}, withText(framed(15, {'M', 'E'}), 6, "SONG    MP3.")},
        {"erase, card, short name only", 0, false, {}, withText(framed(15, {'S', 'E'}), 6, "SONG    MP3.")},
        {"erase with a long name: no dot after the short name", 1, false, longName,
         withLong(withText(framed(15, {'M', 'E'}), 6, "SONG    MP3"))},
        {"read file, internal, short name only", 1, true, {}, withText(framed(16, {'M', 'R'}), 6, "SONG    MP3.")},
        {"read file, card, with a long name", 0, true, longName,
         withLong(withText(framed(16, {'S', 'R'}), 6, "SONG    MP3"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LongPacket p =
            c.read ? buildReadFile(c.internal, "SONG    .MP3", c.name) : buildErase(c.internal, "SONG    .MP3", c.name);
        expectPacket(p, c.expected);
    }
}

TEST(CommandPackets, LongNameLengthIsLowByteFirstAndDotFollowsTheLastUnit) {
    // The two halves of 0xAC00 differ, so swapped bytes would show. No NUL is included: the
    // builder has to use the vector's size and cannot search for an end.
    std::vector<std::uint16_t> name(247, 0xAC00);  // a full 19-slot name of Hangul syllables
    LongPacket p = buildErase(InternalMemorySelected, "ABCDEFGH.TXT", name);
    EXPECT_EQ(p[18], 247);
    EXPECT_EQ(p[19], 0);
    EXPECT_EQ(p[64], 0x00);
    EXPECT_EQ(p[65], 0xAC);
    // The last unit has index 246, so its high byte is at 557; 558 and 559 are zero and the dot is
    // at 66 + 494 = 560.
    EXPECT_EQ(p[64 + 2 * 246 + 1], 0xAC);
    EXPECT_EQ(p[64 + 2 * 247], 0);
    EXPECT_EQ(p[65 + 2 * 247], 0);
    EXPECT_EQ(p[66 + 2 * 247], '.');
    EXPECT_EQ(p[67 + 2 * 247], 0);
}

TEST(CommandPackets, MemoryLetterIsTheOneOfTheMemoryGiven) {
    ShortPacket internal = buildDirectory(InternalMemorySelected);
    ShortPacket card = buildDirectory(CardSelected);
    EXPECT_EQ(internal[4], 'M');
    EXPECT_EQ(card[4], 'S');
}

TEST(CommandPackets, WriteFileFrame) {
    // The writer gets only a pointer, so the packet is zeroed first; the comparison then also
    // shows that nothing outside the six frame bytes was written.
    LongPacket p{};
    writeWriteFileFrame(p.data(), 0x47, CardSelected);
    expectPacket(p, framed(0x47, {'S', 0x90}));
}
