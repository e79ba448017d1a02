// SPDX-License-Identifier: GPL-3.0-or-later
// The media checks on synthetic files: the MP3 rewrite, the WMA bit rate, the VBR header.

#include "playerfiles/PlayerFrame.h"
#include "support/FileBytes.h"
#include "support/RecordingFrame.h"
#include "support/TempDir.h"
#include "transfers/DownloadSource.h"
#include "transfers/DownloadStream.h"
#include "transfers/OverSizeCheck.h"
#include "transfers/VbrHeader.h"
#include "transfers/WmaBitRate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace transfers;
using Bytes = std::vector<std::uint8_t>;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// The bytes a download sends for `source`, read through its stream.
Bytes bytesSent(const DownloadSource& source) {
    // The size is signed, so a negative one is clamped to 0: cast unclamped, it would become a
    // huge unsigned count, while now the loop is skipped and the result is empty.
    const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(source.size(), 0));
    transfers::DownloadStream stream(source, size);
    Bytes sent;
    while (sent.size() < size) {
        // No request exceeds the stream's window, and the last asks for just the remainder, so a
        // full read ends with exactly `size` bytes.
        const std::size_t piece = static_cast<std::size_t>(
            std::min<std::uint64_t>(size - sent.size(), transfers::DownloadStream::WindowBytes));
        const std::uint8_t* bytes = stream.next(piece);
        // A null piece ends the read early and the result is shorter than `size`. Callers
        // therefore assert the length before they compare ranges.
        if (!bytes)
            break;
        sent.insert(sent.end(), bytes, bytes + piece);
    }
    return sent;
}

// `size` bytes without any frame sync (a counting pattern below 0xFF), with an MPEG frame
// header FF FB placed at each offset given.
Bytes mp3Like(std::size_t size, std::initializer_list<std::size_t> syncs) {
    Bytes bytes(size);
    // The remainder runs from 0 to 250 (0xFA), so 0xFF can come only from the offsets written
    // below. The first bytes are 0, 1, 2, which is no tag header either.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    // Each offset needs two bytes: `at + 1` must be below `size`, and nothing here checks it. Odd
    // offsets are allowed, since several cases depend on the parity.
    for (std::size_t at : syncs) {
        bytes[at] = 0xFF;
        bytes[at + 1] = 0xFB;
    }
    return bytes;
}

// The same with an ID3v2 header over its first 10 bytes: `major`, `flags` and the tag's
// size behind the header, syncsafe.
Bytes tagged(Bytes bytes, std::uint8_t major, std::uint8_t flags, std::uint32_t size) {
    // Each size byte carries 7 bits, highest first, with its top bit clear. 30000 becomes 0, 1,
    // 106, 48, as 16384 + 106 * 128 + 48 = 30000. The ten header bytes are not counted in it, so
    // such a tag ends at 30010.
    const std::uint8_t header[] = {'I',
                                   'D',
                                   '3',
                                   major,
                                   0,
                                   flags,
                                   static_cast<std::uint8_t>(size >> 21 & 0x7F),
                                   static_cast<std::uint8_t>(size >> 14 & 0x7F),
                                   static_cast<std::uint8_t>(size >> 7 & 0x7F),
                                   static_cast<std::uint8_t>(size & 0x7F)};
    // The header replaces bytes instead of being inserted, so the syncs placed by mp3Like keep
    // their offsets. The input must hold at least 10 bytes.
    std::copy(std::begin(header), std::end(header), bytes.begin());
    return bytes;
}

// Works on its own copy. It spoils one byte of an otherwise good header: 0x80 at offset 9 sets the
// top bit that a syncsafe size byte never has.
Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

}  // namespace

// With the frame at 40000 and 21494 bytes kept in front of it, 40000 - 21494 = 18506 bytes drop
// out, and 52000 bytes are sent as 33494. The cut happens only while reading through
// DownloadSource, which is why the file on disk can be compared with the original afterwards.
TEST(CheckOverSize, FortyThousandByteTagIsLeftOutUpToTheFrameAndThePcFileStaysAsItWas) {
    testsupport::TempDir dir;
    const Bytes original = mp3Like(52000, {40000});
    const std::string path = dir.file("tagged.mp3");
    writeFileBytes(path, original);

    const OverSizeResult result = checkOverSizeFile(path, "tagged.mp3");
    EXPECT_EQ(result.outcome, OverSizeOutcome::Shortened);
    EXPECT_EQ(result.firstFrame, 40000u);
    EXPECT_EQ(readFileBytes(path), original);

    const DownloadSource source = DownloadSource::open(path, result.firstFrame);
    // Asserted, not just expected: the comparisons below step 21494 bytes into the sent data and
    // would run past its end if it came out too short.
    ASSERT_EQ(source.size(), static_cast<std::int64_t>(original.size() - 18506));
    const Bytes sent = bytesSent(source);
    ASSERT_EQ(sent.size(), original.size() - 18506);
    EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + 21494, original.begin()));
    EXPECT_TRUE(std::equal(sent.begin() + 21494, sent.end(), original.begin() + 40000));
    // The frame has moved from 40000 to 21494, an even offset below 21504, so a search over the
    // sent bytes finds it in time.
    EXPECT_EQ(firstEvenFrameSync(sent), 21494u);
}

TEST(CheckOverSize, FilesSentWholeAndFilesShortened) {
    struct Case {
        const char* label;
        const char* name;
        Bytes content;
        OverSizeOutcome outcome;
        // Compared in every row, so outcomes other than Shortened must report 0.
        std::uint64_t firstFrame;  // when shortened
    };
    // The rows sit on both sides of each limit. A two-byte sync at 21502 still fits into the first
    // 21504 bytes, one at 21504 does not. For tagged rows the end is 10 + size, and 10 more with a
    // v2.4 footer: size 30000 gives 30010 or 30020. Size 21484 ends at 21494, where the odd frame
    // behind the tag is accepted; 21483 ends one byte earlier and only even syncs count.
    const Case cases[] = {
        {"not an MP3 by name", "tagged.wav", mp3Like(52000, {40000}), OverSizeOutcome::NotMp3, 0},
        {"upper-case .MP3 anywhere in the name", "x.MP3.old", mp3Like(30000, {25000}), OverSizeOutcome::Shortened,
         25000},
        {"exactly 21504 bytes", "small.mp3", mp3Like(21504, {}), OverSizeOutcome::SmallEnough, 0},
        {"sync at the last even offset in time", "intime.mp3", mp3Like(30000, {21502}), OverSizeOutcome::SyncInTime, 0},
        {"sync at 21504 is too late", "late.mp3", mp3Like(30000, {21504}), OverSizeOutcome::Shortened, 21504},
        {"odd-offset sync only, anywhere", "odd.mp3", mp3Like(30000, {101, 25001}), OverSizeOutcome::NoSync, 0},
        {"odd sync in time does not count", "oddfirst.mp3", mp3Like(30000, {101, 26000}), OverSizeOutcome::Shortened,
         26000},
        {"no sync at all", "nosync.mp3", mp3Like(30000, {}), OverSizeOutcome::NoSync, 0},
        // The search reads the file in 1 MiB pieces: a sync across the boundary and one far behind it.
        {"first frame at the end of a search piece", "piece.mp3", mp3Like(1100000, {1048574}),
         OverSizeOutcome::Shortened, 1048574},
        {"first frame past a search piece", "deep.mp3", mp3Like(1100000, {1048580}), OverSizeOutcome::Shortened,
         1048580},
        // Behind an ID3v2 tag that reaches 21494, the frame at the tag's end: no pattern in
        // the tag (a picture's bytes) and no later even frame is taken for it.
        {"tag to 30010: its frame, not a pattern inside", "t.mp3",
         tagged(mp3Like(40000, {25000, 30010, 30428}), 3, 0, 30000), OverSizeOutcome::Shortened, 30010},
        {"tag to the odd 30011: its frame, not the next even one", "t.mp3",
         tagged(mp3Like(40000, {25000, 30011, 30428}), 3, 0, 30001), OverSizeOutcome::Shortened, 30011},
        {"v2.4 footer: the frame behind it", "t.mp3", tagged(mp3Like(40000, {30010, 30020}), 4, 0x10, 30000),
         OverSizeOutcome::Shortened, 30020},
        {"v2.3's 0x10 bit is no footer", "t.mp3", tagged(mp3Like(40000, {30010, 30020}), 3, 0x10, 30000),
         OverSizeOutcome::Shortened, 30010},
        {"no sync at the tag's end: the next one, either parity", "t.mp3",
         tagged(mp3Like(40000, {25000, 30015, 30100}), 3, 0, 30000), OverSizeOutcome::Shortened, 30015},
        {"tag ending at 21494, its frame at the odd 21495", "t.mp3",
         tagged(mp3Like(40000, {21495, 22000}), 3, 0, 21484), OverSizeOutcome::Shortened, 21495},
        {"tag ending at 21493: the first even sync, as without a tag", "t.mp3",
         tagged(mp3Like(40000, {21493, 22000}), 3, 0, 21483), OverSizeOutcome::Shortened, 22000},
        {"tag reaching past the file's end", "t.mp3", tagged(mp3Like(40000, {25000}), 3, 0, 50000),
         OverSizeOutcome::NoSync, 0},
        {"patterns inside the tag only", "t.mp3", tagged(mp3Like(40000, {25000}), 3, 0, 30000), OverSizeOutcome::NoSync,
         0},
        {"not a real tag header (a size byte of 0x80): the first even sync", "t.mp3",
         withByte(tagged(mp3Like(40000, {25000, 30010}), 3, 0, 30000), 9, 0x80), OverSizeOutcome::Shortened, 25000},
        {"not a real tag header (version 5)", "t.mp3", tagged(mp3Like(40000, {25000, 30010}), 5, 0, 30000),
         OverSizeOutcome::Shortened, 25000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh folder for each row, because many rows share the name t.mp3.
        testsupport::TempDir dir;
        const std::string path = dir.file(c.name);
        writeFileBytes(path, c.content);
        // The name is passed apart from the path and decides whether the file is treated as an
        // MP3: the .wav row holds the same bytes as the MP3 in the first test.
        const OverSizeResult result = checkOverSizeFile(path, c.name);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.firstFrame, c.firstFrame);
        EXPECT_EQ(readFileBytes(path), c.content);
    }
}

TEST(CheckOverSize, ShortenedContentDeclaresOnlyTheTagBytesKept) {
    // 21494 - 10 = 21484, syncsafe.
    const Bytes keptSize = {0x00, 0x01, 0x27, 0x6C};
    // The size bytes above decode as 1 * 16384 + 39 * 128 + 108 = 21484. A header declaring that
    // ends its tag at 21494, right where the first frame is placed in the sent content.
    struct Case {
        const char* label;
        Bytes original;
        std::uint64_t firstFrame;
        std::uint8_t sentFlags;  // of the header sent
        bool declared;           // the size sent is 21484
    };
    const Case cases[] = {
        {"v2.3 tag to 30010", tagged(mp3Like(40000, {30010}), 3, 0, 30000), 30010, 0, true},
        // The extended header (flag 0x40) stays; the footer is no longer there.
        {"v2.4 tag with a footer", tagged(mp3Like(40000, {30020}), 4, 0x50, 30000), 30020, 0x40, true},
        // Decoders start at 21494 as the player does, not at the odd frames before it.
        {"v2.3 tag ending before 21494", tagged(mp3Like(40000, {20011, 22000}), 3, 0, 20001), 22000, 0, true},
        {"not a real header: sent as it was", tagged(mp3Like(40000, {25000}), 5, 0x10, 30000), 25000, 0x10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempDir dir;
        const std::string path = dir.file("song.mp3");
        writeFileBytes(path, c.original);
        const OverSizeResult result = checkOverSizeFile(path, "song.mp3");
        // Both results are asserted because the rest of the row computes lengths and iterators
        // from the first frame. A failure here ends the whole test, not just the row.
        ASSERT_EQ(result.outcome, OverSizeOutcome::Shortened);
        ASSERT_EQ(result.firstFrame, c.firstFrame);

        const Bytes sent = bytesSent(DownloadSource::open(path, result.firstFrame));
        // For the first row 30010 - 21494 = 8516 bytes are left out, so 40000 become 31484.
        ASSERT_EQ(sent.size(), c.original.size() - (c.firstFrame - OverSizeKeep));
        // The expected head is the original's with only the flags and, where declared, the four
        // size bytes replaced. Comparing all of it shows that no other kept byte changes.
        Bytes head(c.original.begin(), c.original.begin() + OverSizeKeep);
        // In the footer row 0x50 becomes 0x40: bit 0x10 goes, the extended header's bit stays. The
        // version 5 row keeps its 0x10, as that header is not rewritten.
        head[5] = c.sentFlags;
        // The declared size can grow as well as shrink: the tag ending at 20011 declared 20001 and
        // is sent declaring 21484.
        if (c.declared)
            std::copy(keptSize.begin(), keptSize.end(), head.begin() + 6);
        EXPECT_TRUE(std::equal(head.begin(), head.end(), sent.begin()));
        EXPECT_TRUE(std::equal(sent.begin() + OverSizeKeep, sent.end(), c.original.begin() + c.firstFrame));
        EXPECT_EQ(readFileBytes(path), c.original);
    }
}

TEST(CheckOverSize, RunsOverTheSelectedRowsOfThePcFolderAndWritesNothing) {
    testsupport::TempDir dir;
    // Both files would be shortened if checked, so one.mp3 can be absent from the plan only
    // because it is not selected.
    const Bytes deep = mp3Like(52000, {40000});
    writeFileBytes(dir.file("one.mp3"), deep);
    writeFileBytes(dir.file("two.mp3"), deep);
    platform::VirtualClock clock;
    testsupport::RecordingFrame ui(clock);
    ui.pcFolderPath = dir.path() + "/";
    // The second name has no file in the folder. It must drop out of the plan without stopping the
    // check of the other row.
    ui.pcSelection = {"two.mp3", "missing.mp3"};
    // The frame's link is never used by the check.
    struct NoDevice : platform::DeviceChannel {
        std::unique_ptr<platform::DeviceHandle> open() override { return nullptr; }
    } none;
    playerlink::PlayerLink link(none, [] {});
    playerfiles::PlayerFrame frame(link, ui);
    EXPECT_EQ(CheckOverSize(frame), (OverSizePlan{{"two.mp3", 40000}}));
    EXPECT_EQ(readFileBytes(dir.file("one.mp3")), deep);
    EXPECT_EQ(readFileBytes(dir.file("two.mp3")), deep);
    // Still two entries: the check leaves no temporary or rewritten file beside the originals.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
}

namespace {

// Fifteen bytes, so the last one lies at `idAt + 14`, the base from which wmaLike counts its gap.
const Bytes CodecListId = {0x52, 0xD1, 0x86, 0x1D, 0x31, 0xD0, 0x11, 0xA3, 0xA4, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0xF6};

// A file of `size` bytes with the codec list identifier at `idAt` and the UTF-16LE
// description starting `gap` bytes after the identifier's last byte.
Bytes wmaLike(std::size_t size, std::size_t idAt, std::size_t gap, const std::u16string& description) {
    // The filler differs from the identifier's first byte, so no match can start in it.
    Bytes bytes(size, 0x11);
    std::copy(CodecListId.begin(), CodecListId.end(), bytes.begin() + static_cast<std::ptrdiff_t>(idAt));
    // With the identifier at 40 and a gap of 8 the text starts at 62. The gap must be at least 1,
    // since 0 would overwrite the identifier's last byte. Two bytes per character have to fit
    // before the end, which is not checked.
    std::size_t at = idAt + 14 + gap;
    for (char16_t c : description) {
        bytes[at++] = static_cast<std::uint8_t>(c & 0xFF);
        bytes[at++] = static_cast<std::uint8_t>(c >> 8);
    }
    return bytes;
}

}  // namespace

TEST(GetBitRateWMA, DescriptionCases) {
    struct Case {
        const char* label;
        Bytes file;
        int rate;
    };
    // A rate of 0 means none was found, while a VBR description without kbps counts as 128. In the
    // row with the identifier at 800, the text at 824 lies inside the file, yet only 185 bytes
    // follow the identifier and the result is 0.
    const Case cases[] = {
        {"48 kbps after a space", wmaLike(1000, 40, 30, u"Audio 48 kbps, 44 kHz"), 48},
        {"160 kbps", wmaLike(1000, 40, 30, u"160 kbps, 44 kHz, stereo"), 160},
        {"128 kbps right after the identifier", wmaLike(1000, 40, 8, u"128 kbps"), 128},
        {"64 kbps after a space", wmaLike(1000, 40, 2, u" 64 kbps"), 64},
        {"VBR without kbps", wmaLike(1000, 40, 50, u"Quality VBR 90"), 128},
        {"kbps beyond the 200 positions", wmaLike(1000, 40, 250, u"128 kbps"), 0},
        {"no identifier", Bytes(1000, 0x11), 0},
        {"identifier too close to the end", wmaLike(1000, 800, 10, u"128 kbps"), 0},
        {"200 bytes or less", Bytes(200, 0x11), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(bitRateWMA(c.file), c.rate);
    }
}

TEST(GetBitRateWMA, ReadsTheOpenFileWithoutClosingIt) {
    testsupport::TempDir dir;
    writeFileBytes(dir.file("a.wma"), wmaLike(5000, 300, 30, u"Windows Media Audio 160 kbps"));
    PcFile file = PcFile::openForReading(dir.file("a.wma"));
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(GetBitRateWMA(file), 160);
    EXPECT_TRUE(file.isOpen());
    // The same answer a second time shows that the result does not depend on where the first call
    // left the file position.
    EXPECT_EQ(GetBitRateWMA(file), 160);
}

TEST(VbrHeader, XingAfterTheFirstLayerThreeHeader) {
    // Builds a zeroed head with an optional frame header, FF and `second`, at `header` and the
    // Xing mark at `xingAt`.
    auto withXing = [](std::size_t size, std::size_t header, std::uint8_t second, std::size_t xingAt) {
        Bytes bytes(size, 0);
        // SIZE_MAX stands for no header at all, which leaves the bytes zero apart from the mark.
        if (header != SIZE_MAX) {
            bytes[header] = 0xFF;
            bytes[header + 1] = second;
        }
        if (xingAt + 4 <= size)
            std::copy_n("Xing", 4, bytes.begin() + static_cast<std::ptrdiff_t>(xingAt));
        return bytes;
    };
    struct Case {
        const char* label;
        Bytes head;
        bool vbr;
    };
    // The mark must be 36 bytes behind the header: 100 + 36 = 136. Without an accepted header the
    // place is 36 from the start, so the F3 row misses its mark at 136. In the last two rows the
    // mark is at the right distance and inside the buffer, at 10006 and 10026, but behind the
    // first 10000 bytes.
    const Case cases[] = {
        {"FB header, Xing at +36", withXing(10000, 100, 0xFB, 136), true},
        {"FA header (with CRC), Xing at +36", withXing(10000, 100, 0xFA, 136), true},
        {"Xing at +37", withXing(10000, 100, 0xFB, 137), false},
        {"fewer than 10000 bytes", withXing(9999, 100, 0xFB, 136), false},
        {"no header: Xing at 36", withXing(10000, SIZE_MAX, 0, 36), true},
        {"MPEG-2 header does not count: looked at 0", withXing(10000, 100, 0xF3, 136), false},
        {"Xing past the 10000 bytes", withXing(10100, 9970, 0xFB, 10006), false},
        {"longer head: only the first 10000 bytes count", withXing(12000, 9990, 0xFB, 10026), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(hasVbrHeader(c.head), c.vbr);
    }
}
