// SPDX-License-Identifier: GPL-3.0-or-later
// The ID3v2 header an MP3 begins with: which ones are real, where the tag ends, and the
// size a shortened download's kept header is given.

#include "transfers/Id3v2Header.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace transfers;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Checks readId3v2Header, which accepts or refuses a header and tells where the tag ends, and
// declareId3v2Size, which rewrites the size in place. Each test walks a table of cases whose bytes
// come mostly from this helper, which takes the four size bytes raw so that a case can also hold
// invalid ones. An empty expected value marks a case that must be refused.
Bytes header(std::uint8_t major, std::uint8_t revision, std::uint8_t flags, std::initializer_list<std::uint8_t> size) {
    Bytes bytes = {'I', 'D', '3', major, revision, flags};
    bytes.insert(bytes.end(), size);
    return bytes;
}

}  // namespace

TEST(Id3v2Header, RealHeadersAndWhereTheirTagEnds) {
    struct Case {
        const char* label;
        Bytes bytes;
        std::optional<std::uint64_t> end;  // empty: not a real header
    };
    // The size bytes 0, 0, 2, 1 mean 2 x 128 + 1 = 257, and the ten header bytes bring the end to
    // 267. With 0, 1, 0, 0 the size is 2^14 = 16384, so the end is 16394, or 16404 when a v2.4
    // footer follows.
    const Case cases[] = {
        {"v2.3, 257 bytes", header(3, 0, 0, {0, 0, 2, 1}), 10 + 257},
        {"v2.2", header(2, 0, 0, {0, 0, 0, 5}), 15},
        {"v2.4 with a revision", header(4, 9, 0, {0, 0, 0, 5}), 15},
        {"every size byte counts 7 bits", header(3, 0, 0, {0x7F, 0x7F, 0x7F, 0x7F}), 10 + (1u << 28) - 1},
        {"v2.4 footer adds 10 bytes", header(4, 0, 0x10, {0, 1, 0, 0}), 10 + 16384 + 10},
        {"v2.3 has no footer: the bit adds nothing", header(3, 0, 0x10, {0, 1, 0, 0}), 10 + 16384},
        {"the other flags add nothing", header(4, 0, 0xE0, {0, 1, 0, 0}), 10 + 16384},
        {"a size byte of 0x80 or more: not a header", header(3, 0, 0, {0, 0, 0x80, 0}), std::nullopt},
        {"... in the first size byte", header(3, 0, 0, {0xFF, 0, 0, 0}), std::nullopt},
        {"... in the last size byte", header(3, 0, 0, {0, 0, 0, 0x80}), std::nullopt},
        {"version 1", header(1, 0, 0, {0, 0, 0, 5}), std::nullopt},
        {"version 5", header(5, 0, 0, {0, 0, 0, 5}), std::nullopt},
        {"revision 0xFF", header(3, 0xFF, 0, {0, 0, 0, 5}), std::nullopt},
        {"lower-case id3", {'i', 'd', '3', 3, 0, 0, 0, 0, 0, 5}, std::nullopt},
        {"a footer's 3DI", {'3', 'D', 'I', 4, 0, 0, 0, 0, 0, 5}, std::nullopt},
        {"nine bytes", {'I', 'D', '3', 3, 0, 0, 0, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Id3v2Header> read = readId3v2Header(c.bytes);
        // A mismatch here ends the whole test, so the cases after it do not run; the trace label
        // names the one that failed.
        ASSERT_EQ(read.has_value(), c.end.has_value());
        // end() is called only on a header that was read. For a refused one, two empty optionals
        // compare equal.
        EXPECT_EQ(read ? std::optional<std::uint64_t>(read->end()) : std::nullopt, c.end);
    }
}

TEST(Id3v2Header, DeclaredSizeIsWrittenSyncsafeAndTheFooterDropped) {
    struct Case {
        const char* label;
        Bytes before;
        std::uint32_t size;
        Bytes after;  // empty: refused, nothing changed
    };
    // The first case starts from 11 x 2^14 + 27 x 2^7 + 100 = 183780. In v2.4 the flags 0x50 lose
    // the footer bit 0x10 and become 0x40. The two size limits are neighbours: 2^28 - 1 fills all
    // four bytes with 0x7F, and 2^28 is refused.
    const Case cases[] = {
        // 21484 = 1 x 2^14 + 39 x 2^7 + 108.
        {"v2.3 of 183780 bytes to 21484", header(3, 0, 0, {0, 0x0B, 0x1B, 0x64}), 21484,
         header(3, 0, 0, {0, 0x01, 0x27, 0x6C})},
        {"v2.4 footer flag cleared, the others kept", header(4, 0, 0x50, {0, 0x20, 0, 0}), 21484,
         header(4, 0, 0x40, {0, 0x01, 0x27, 0x6C})},
        {"v2.3's 0x10 bit is no footer: kept", header(3, 0, 0x10, {0, 0x20, 0, 0}), 127,
         header(3, 0, 0x10, {0, 0, 0, 0x7F})},
        {"largest size", header(2, 0, 0, {0, 0, 0, 0}), (1u << 28) - 1, header(2, 0, 0, {0x7F, 0x7F, 0x7F, 0x7F})},
        {"too large for 28 bits", header(3, 0, 0, {0, 0, 0, 1}), 1u << 28, {}},
        {"not a real header", header(5, 0, 0x10, {0, 0x20, 0, 0}), 21484, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes bytes = c.before;
        // These bytes follow the header in every case, whatever its version, and show that the
        // rewrite stays within the first ten bytes.
        bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0x06, 0x01, 0x00});  // a v2.4 extended header stays
        const bool declared = declareId3v2Size(bytes, c.size);
        EXPECT_EQ(declared, !c.after.empty());
        // After a refusal the input must be unchanged, flags included: the version 5 case keeps
        // its 0x10 bit.
        Bytes expected = c.after.empty() ? c.before : c.after;
        expected.insert(expected.end(), {0x00, 0x00, 0x00, 0x06, 0x01, 0x00});
        EXPECT_EQ(bytes, expected);
    }
}
