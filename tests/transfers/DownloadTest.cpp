// SPDX-License-Identifier: GPL-3.0-or-later
// The download against the simulated player: what the player sees, the data byte for
// byte, the pre-check and space check, cancel and link failures.

#include "TransferRig.h"

#include "link/MemorySelection.h"
#include "link/SectorCrc.h"
#include "support/FatImageTools.h"
#include "transfers/Download.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace transfertest;
using playerfiles::MessageIcon;
using testsupport::fsckImage;
using testsupport::mcopyOut;

namespace {

// Each test puts files into a PC folder, runs a download through the rig and compares what is left
// behind: the requests on the link, the bytes after "out", the recorded window events and the
// memory image as read by outside tools. The two stream helpers build the expected bytes for the
// internal memory (rig built with true) and the card (false) from the file alone. Cancel and
// mid-file cable failures are injected through onPump, which runs test code inside the running
// download.
constexpr std::size_t InternalCluster = 16384;

// What the internal memory receives: the file, its last sector zero-padded, zeros to the
// end of the last cluster (a whole zero cluster after an exact multiple).
Bytes internalStream(const Bytes& file, std::size_t cluster) {
    Bytes stream = file;
    // The +1 after the integer division gives the extra cluster: with 16384-byte clusters, 1 byte
    // becomes 16384, 16384 becomes 32768 and 20000 also becomes 32768.
    stream.resize((file.size() / cluster + 1) * cluster, 0);
    return stream;
}

// What the card receives: 576-byte records for each data sector (CRC high byte first, 62
// zeros), 512-byte zero sectors up to the 64 sectors of the unit.
Bytes cardStream(const Bytes& file) {
    Bytes stream;
    const std::size_t sectors = (file.size() + 511) / 512;
    for (std::size_t s = 0; s < sectors; ++s) {
        // Cleared for each sector, so the tail of a short last sector is zero and the CRC below
        // covers those zeros too.
        std::uint8_t sector[512] = {0};
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(512 * s),
                    std::min<std::size_t>(512, file.size() - 512 * s), sector);
        stream.insert(stream.end(), sector, sector + 512);
        const std::uint16_t crc = playerlink::usMMCGetCRC16id(sector);
        stream.push_back(static_cast<std::uint8_t>(crc >> 8));
        stream.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        stream.insert(stream.end(), 62, 0);
    }
    // Unlike the internal memory, a file that ends exactly on a 64-sector unit gets no padding at
    // all.
    if (sectors % 64)
        stream.insert(stream.end(), 512 * (64 - sectors % 64), 0);
    return stream;
}

}  // namespace

// The smallest file still fills one cluster: 256 writes of 64 bytes are 16384 bytes. The first
// "end" closes the file's exchange, the second closes the download, and the listing requests
// follow.
TEST(Download, OneByteOnTheInternalMemory) {
    TransferRig rig(true);
    const Bytes file = {0x5A};
    rig.writePcFile("one.bin", file);
    EXPECT_EQ(rig.download({"one.bin"}), 1);
    EXPECT_EQ(
        rig.requestRuns(),
        concat({"open", "start", "ext", "write 64 x16", "read 64", "out", "write 64 x256", "end x2"}, listingRuns(1)));
    EXPECT_EQ(rig.dataWrittenAfterOut(1), internalStream(file, InternalCluster));
    EXPECT_EQ(rig.rowNames(), std::vector<std::string>{"one.bin"});
    EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Completed");
    EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"Download completed"});
    EXPECT_EQ(rig.ui.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(mcopyOut(rig.image(), "one.bin"), file);
    EXPECT_TRUE(fsckImage(rig.image()).clean);
}

// Full clusters travel as 4096-byte writes, four to a cluster, while the closing cluster goes out
// in 64-byte writes even when it holds nothing but zeros.
TEST(Download, OneExactClusterOnTheInternalMemoryIsFollowedByAZeroCluster) {
    TransferRig rig(true);
    const Bytes file = patternBytes(InternalCluster, 1);
    rig.writePcFile("cluster.bin", file);
    EXPECT_EQ(rig.download({"cluster.bin"}), 1);
    EXPECT_EQ(rig.requestRuns(), concat({"open", "start", "ext", "write 64 x16", "read 64", "out", "write 4096 x4",
                                         "write 64 x256", "end x2"},
                                        listingRuns(1)));
    EXPECT_EQ(rig.dataWrittenAfterOut(1), internalStream(file, InternalCluster));
    EXPECT_EQ(mcopyOut(rig.image(), "cluster.bin"), file);
}

// 40000 bytes are 79 sectors, the last holding 64 bytes of the file. The first 64 go as 32 pairs
// of 576-byte records (1152 bytes), the other 15 as single records, and 64 - 15 = 49 zero sectors
// complete the second unit.
TEST(Download, FortyThousandBytesOnTheCard) {
    TransferRig rig(false);
    const Bytes file = patternBytes(40000, 2);
    rig.writePcFile("card.bin", file);
    EXPECT_EQ(rig.download({"card.bin"}), 1);
    EXPECT_EQ(rig.requestRuns(), concat({"open", "start", "ext", "write 64 x16", "read 64", "out", "write 1152 x32",
                                         "write 576 x15", "write 512 x49", "end x2"},
                                        listingRuns(1)));
    EXPECT_EQ(rig.dataWrittenAfterOut(1), cardStream(file));
    // One 5 ms sleep is expected for each of the 49 zero sectors. The match is by prefix, so a
    // sleep of 50 would count here as well.
    EXPECT_EQ(rig.ui.eventsStartingWith("sleep 5").size(), 49u);
    EXPECT_EQ(rig.ui.eventsStartingWith("sleep 1000").size(), 1u);
    EXPECT_EQ(mcopyOut(rig.image(), "card.bin"), file);
    EXPECT_TRUE(fsckImage(rig.image()).clean);
}

TEST(Download, TwoFilesEachInTheirOwnExchangeThenOneMoreEnd) {
    TransferRig rig(true);
    rig.writePcFile("a.bin", patternBytes(20000, 3));
    rig.writePcFile("b.bin", patternBytes(100, 4));
    EXPECT_EQ(rig.download({"a.bin", "b.bin"}), 1);
    // a.bin has one full cluster (4 x 4096); its other 3616 bytes share the closing 64-byte writes
    // with zeros. b.bin is shorter than a cluster and has no 4096-byte writes.
    const Runs perFile4096 = {"start", "ext",           "write 64 x16",  "read 64",
                              "out",   "write 4096 x4", "write 64 x256", "end"};
    EXPECT_EQ(
        rig.requestRuns(),
        concat(concat({"open"}, perFile4096),
               concat({"start", "ext", "write 64 x16", "read 64", "out", "write 64 x256", "end x2"}, listingRuns(2))));
    // Progress: file count 2, total units 8 + 8, each file's number and range.
    EXPECT_EQ(rig.ui.eventsStartingWith("progress 5"), std::vector<std::string>{"progress 5 2"});
    EXPECT_EQ(rig.ui.eventsStartingWith("progress 3"), std::vector<std::string>{"progress 3 16"});
    EXPECT_EQ(rig.ui.eventsStartingWith("progress 6"), (std::vector<std::string>{"progress 6 1", "progress 6 2"}));
    // The space at the end of the prefix keeps codes such as 10 out of the match.
    EXPECT_EQ(rig.ui.eventsStartingWith("progress 1 "), (std::vector<std::string>{"progress 1 8", "progress 1 8"}));
}

TEST(Download, WhatTheStartDoesBeforeAnyFile) {
    TransferRig rig(true);
    rig.writePcFile("a.bin", patternBytes(10, 5));
    rig.frame.CancelCheck = 1;  // left over: the download clears it
    rig.download({"a.bin"});
    // Stops the test here when events are missing, since the lines below index the vector. The
    // fixed positions also mean that nothing else may be recorded ahead of these four.
    ASSERT_GE(rig.ui.events.size(), 4u);
    EXPECT_EQ(rig.ui.events[0], "timer kill");
    EXPECT_EQ(rig.ui.events[1], "preview stop");
    EXPECT_EQ(rig.ui.events[2], "status 3 Processing");
    EXPECT_EQ(rig.ui.events[3], "progress dialog create");
    EXPECT_EQ(rig.rowNames(), std::vector<std::string>{"a.bin"});
}

// Ordinary names match a row whatever their case, and each matching row brings its own box. A g726
// name is compared in its 726 form, where "MEMO01.726" matches but "memo01.726" does not; only the
// lower-case extension is also renamed when sent.
TEST(Download, PreCheckBoxesAndG726Names) {
    struct Case {
        const char* label;
        std::vector<std::string> rows;  // the player list before the download
        std::string pcName;
        int overlapBoxes;
        std::string sentAs;  // empty: nothing sent
    };
    const Case cases[] = {
        {"two matching rows give two boxes", {"SONG.mp3", "song.MP3"}, "Song.mp3", 2, ""},
        {"no match", {"other.mp3"}, "Song.mp3", 0, "Song.mp3"},
        {"g726 sent as 726", {}, "memo01.g726", 0, "memo01.726"},
        {"G726 keeps its name", {}, "MEMO01.G726", 0, "MEMO01.G726"},
        {"g726 matches an upper-case 726 row", {"MEMO01.726"}, "memo01.g726", 1, ""},
        {"G726 matches an upper-case 726 row", {"MEMO01.726"}, "MEMO01.G726", 1, ""},
        {"a 726 row is compared unchanged", {"memo01.726"}, "memo01.g726", 0, "memo01.726"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TransferRig rig(true);
        rig.writePcFile(c.pcName, patternBytes(3000, 6));
        // These rows exist in the list only, not in the player's memory, so the listing after a
        // finished download removes them: in the "no match" case just Song.mp3 remains.
        for (const std::string& row : c.rows)
            rig.ui.rows.push_back({row, "1 KB", "MP3 File"});
        rig.download({c.pcName});
        int overlaps = 0;
        // Text and icon are both compared, so the box that closes the download is not counted as
        // an overlap.
        for (const auto& b : rig.ui.boxes)
            overlaps += b.text == rig.frame.texts.szMsgOverlapFile && b.icon == MessageIcon::Error;
        EXPECT_EQ(overlaps, c.overlapBoxes);
        if (c.sentAs.empty()) {
            // Without an "out" no file data was sent; a download whose only file is refused ends
            // as canceled, not as failed.
            EXPECT_EQ(rig.countSinceMark("out"), 0);
            EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Canceled");
        } else {
            EXPECT_EQ(rig.rowNames(), std::vector<std::string>{c.sentAs});
        }
    }
}

// Refused files are skipped, not fatal: their boxes come in selection order, the good file between
// them is still sent, and the result stays 1.
TEST(Download, UnsupportedWmaAndEmptyFilesAreRefusedWithTheirBoxes) {
    TransferRig rig(true);
    Bytes wma(1000, 0x11);
    const Bytes id = {0x52, 0xD1, 0x86, 0x1D, 0x31, 0xD0, 0x11, 0xA3, 0xA4, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0xF6};
    std::copy(id.begin(), id.end(), wma.begin() + 40);
    const std::u16string text = u" 48 kbps";
    // Writes the text as UTF-16, low byte first, from offset 56. The 15 id bytes end at offset 54,
    // so byte 55 keeps its 0x11 filler.
    for (std::size_t i = 0; i < text.size(); ++i)
        wma[40 + 16 + 2 * i] = static_cast<std::uint8_t>(text[i]), wma[40 + 17 + 2 * i] = 0;
    rig.writePcFile("low.wma", wma);
    rig.writePcFile("empty.mp3", {});
    rig.writePcFile("fine.bin", patternBytes(700, 7));
    EXPECT_EQ(rig.download({"empty.mp3", "fine.bin", "low.wma"}), 1);
    EXPECT_EQ(rig.ui.boxTexts(), (std::vector<std::string>{" Can not download. File size is 0!",
                                                           " Not supported bitrate file.!", "Download completed"}));
    EXPECT_EQ(rig.rowNames(), std::vector<std::string>{"fine.bin"});
    EXPECT_EQ(rig.countSinceMark("out"), 1);
}

TEST(Download, SpaceCheckNeedsRoundedSizesPlusTheReserve) {
    for (const bool enough : {false, true}) {
        SCOPED_TRACE(enough ? "exactly enough" : "one byte short");
        TransferRig rig(true);
        rig.writePcFile("a.bin", patternBytes(20000, 8));  // 32768 rounded
        rig.writePcFile("b.bin", patternBytes(16384, 9));  // 16384 rounded
        // The sum is 98304, and exactly that much must pass while 98303 must fail. An exact
        // multiple is not rounded up here: b.bin counts as 16384 although its stream carries one
        // more zero cluster.
        rig.frame.table.ul_availmemory = 32768 + 16384 + 49152 - (enough ? 0 : 1);
        const int result = rig.download({"a.bin", "b.bin"});
        if (enough) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(rig.rowNames(), (std::vector<std::string>{"a.bin", "b.bin"}));
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(rig.ui.boxTexts(), (std::vector<std::string>{" Not enough memory in player.!", "DownLoad fail!"}));
        // Only opening and closing the device shows on the link, so the check works from the table
        // value set above and does not ask the player.
        EXPECT_EQ(rig.requestRuns(), (Runs{"open", "close"}));  // nothing sent
        EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Failed");
        EXPECT_FALSE(rig.ui.progressDialogOpen);
        // The start of a download kills the poll timer, so the failure exit has to arm it again,
        // or polling would stay off.
        EXPECT_TRUE(rig.ui.timerRunning);
    }
}

// With no file left the need is the reserve alone, 49152. At that value the download passes, sends
// just the closing "end" and lists the memory; it returns 1 although it reports a cancel. One byte
// less takes the failure exit.
TEST(Download, EverythingSkippedStillChecksSpaceAndReportsCanceled) {
    TransferRig rig(true);
    rig.writePcFile("empty.bin", {});
    rig.frame.table.ul_availmemory = 49152;
    EXPECT_EQ(rig.download({"empty.bin"}), 1);
    EXPECT_EQ(rig.requestRuns(), concat({"open", "end"}, listingRuns(0)));
    // The last box is taken because the zero-size box for the skipped file is shown earlier.
    EXPECT_EQ(rig.ui.boxTexts().back(), "Canceled!");
    EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Canceled");

    TransferRig tight(true);
    tight.writePcFile("empty.bin", {});
    tight.frame.table.ul_availmemory = 49151;
    EXPECT_EQ(tight.download({"empty.bin"}), 0);
    EXPECT_EQ(tight.ui.boxTexts().back(), "DownLoad fail!");
}

// A failed open shows the disconnect text as its only box, without "DownLoad fail!", and leaves no
// dialog to close. The timer must run again afterwards.
TEST(Download, DeviceThatCannotBeOpenedFailsBeforeTheDialog) {
    TransferRig rig(true);
    rig.player().pullCable();
    rig.writePcFile("a.bin", patternBytes(10, 10));
    EXPECT_EQ(rig.download({"a.bin"}), 0);
    EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{rig.frame.texts.szMsgDisconnect});
    EXPECT_TRUE(rig.ui.eventsStartingWith("progress dialog").empty());
    EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Failed");
    EXPECT_TRUE(rig.ui.timerRunning);
}

namespace {

// Presses Cancel in the first message pump after `blocks` data blocks (4096 bytes, or card
// pairs) of file `file` were written; the download sees it before its next whole block or unit.
void cancelAfterBlocks(TransferRig& rig, int file, int blocks) {
    // Recounts the whole channel log on each pump, so no state has to be reset between pumps. The
    // rig is captured by reference and must outlive the hook.
    rig.ui.onPump = [&rig, file, blocks] {
        int outs = 0;
        int written = 0;
        for (const auto& e : rig.channel.events) {
            // Each "out" starts the data of the next file, so the number of outs is the 1-based
            // file number and the block count restarts with it.
            if (e.brief() == "out")
                ++outs, written = 0;
            else if (outs == file && (e.brief() == "write 4096" || e.brief() == "write 1152"))
                ++written;
        }
        // At or above, not equal: several blocks may be written between two pumps, and an exact
        // test could miss the moment.
        if (outs == file && written >= blocks)
            rig.frame.CancelCheck = 1;
    };
}

}  // namespace

TEST(Download, CancelDuringTheFirstFileAddsNoRowAndListsAfterASecond) {
    for (const bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal" : "card");
        TransferRig rig(internal);
        rig.writePcFile("big.bin", patternBytes(3 * 32768 + 100, 11));
        rig.writePcFile("next.bin", patternBytes(100, 12));
        // Cancel takes effect late. On the internal memory it is set after two blocks and a third
        // still goes out; on the card it is set after 32 pairs, one full unit, and the second unit
        // is completed, giving 64 pairs.
        cancelAfterBlocks(rig, 1, internal ? 2 : 32);
        EXPECT_EQ(rig.download({"big.bin", "next.bin"}), 1);
        const Runs head = internal
                              ? Runs{"open", "start", "ext", "write 64 x16", "read 64", "out", "write 4096 x3", "end"}
                              : Runs{"open", "start", "ext", "write 64 x16", "read 64", "out", "write 1152 x64", "end"};
        // There is a single "end" here, no second "start" for next.bin, and an empty listing: the
        // partly sent file is not on the player.
        EXPECT_EQ(rig.requestRuns(), concat(head, listingRuns(0)));
        EXPECT_TRUE(rig.ui.rowsAtBox.at(0).empty());
        EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"Canceled!"});
        EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Canceled");
        const auto& ev = rig.ui.events;
        // Finds the box in the event log to prove the order: the event right after it must be the
        // one-second sleep.
        const auto box = std::find(ev.begin(), ev.end(), "box information Canceled!");
        ASSERT_NE(box, ev.end());
        EXPECT_EQ(*(box + 1), "sleep 1000");
        EXPECT_TRUE(rig.rowNames().empty());
        EXPECT_TRUE(fsckImage(rig.image()).clean);
    }
}

TEST(Download, CancelDuringTheSecondFileKeepsTheFirstAndShowsItsRow) {
    for (const bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal" : "card");
        TransferRig rig(internal);
        const Bytes first = patternBytes(20000, 13);
        rig.writePcFile("first.mp3", first);
        rig.writePcFile("second.bin", patternBytes(3 * 32768, 14));
        cancelAfterBlocks(rig, 2, 1);
        // A cancel returns 1 like a success; the box text and the state pane tell the two apart.
        EXPECT_EQ(rig.download({"first.mp3", "second.bin"}), 1);
        // The row the download adds is there while "Canceled!" shows; the listing follows.
        const std::array<std::string, 3> row = {"first.mp3", "20 KB", "MP3 File"};
        // rowsAtBox holds the list as it was when each box appeared, which separates the row added
        // by the download from the later listing. 20000 bytes are 19.5 KB, shown as 20.
        ASSERT_EQ(rig.ui.rowsAtBox.size(), 1u);
        EXPECT_EQ(rig.ui.rowsAtBox[0], (std::vector<std::array<std::string, 3>>{row}));
        EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"Canceled!"});
        EXPECT_EQ(rig.rowNames(), std::vector<std::string>{"first.mp3"});
        EXPECT_EQ(mcopyOut(rig.image(), "first.mp3"), first);
        EXPECT_TRUE(fsckImage(rig.image()).clean);
    }
}

TEST(Download, LinkFailureMidFileTakesTheFailureExitAndKeepsTheList) {
    TransferRig rig(true);
    rig.writePcFile("done.bin", patternBytes(5000, 15));
    rig.list();
    rig.download({"done.bin"});
    ASSERT_EQ(rig.rowNames(), std::vector<std::string>{"done.bin"});
    rig.ui.boxes.clear();
    rig.ui.rowsAtBox.clear();
    rig.ui.events.clear();
    // Set to false by hand, so that finding it true at the end proves the failure exit armed the
    // timer.
    rig.ui.timerRunning = false;
    // Five clusters are twenty 4096-byte blocks, so pulling the cable after two leaves the file
    // well short of its end.
    rig.writePcFile("broken.bin", patternBytes(5 * 16384, 16));
    rig.ui.onPump = [&rig] {
        if (rig.countSinceMark("write 4096") >= 2)  // the first file's block is before the mark
            rig.player().pullCable();
    };
    // Counting starts afresh here, so the pump hook sees only the blocks of broken.bin.
    rig.mark();
    EXPECT_EQ(rig.download({"broken.bin"}), 0);
    EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"DownLoad fail!"});
    EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Failed");
    EXPECT_FALSE(rig.ui.progressDialogOpen);
    EXPECT_TRUE(rig.ui.timerRunning);
    EXPECT_EQ(rig.rowNames(), std::vector<std::string>{"done.bin"});  // not listed again
    // The failure exit closed the dead handle: plugged back, the next listing opens a new one.
    EXPECT_FALSE(rig.link.deviceOpen());
    rig.player().plugCable();
    // The hook must go before the next listing: the count since the mark is still at least 2, so
    // another pump would pull the cable again.
    rig.ui.onPump = nullptr;
    rig.list();
    EXPECT_EQ(rig.rowNames(), std::vector<std::string>{"done.bin"});
    EXPECT_TRUE(fsckImage(rig.image()).clean);
}

TEST(Download, ClusterSizeTheBlocksCannotCutIsAFailure) {
    for (const std::uint32_t exponent : {0u, 2u, 8u}) {
        SCOPED_TRACE(exponent);
        TransferRig rig(true);
        rig.writePcFile("a.bin", patternBytes(10000, 17));
        // Set before the download, so the bad cluster exponent is met while the file is being
        // prepared; the check on "out" below shows that it fails before any data is sent.
        rig.player().corruptNextReply({playersim::CorruptionKind::ClusterExponent, exponent});
        EXPECT_EQ(rig.download({"a.bin"}), 0);
        EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"DownLoad fail!"});
        EXPECT_EQ(rig.countSinceMark("out"), 0);
    }
}

TEST(Download, UnreadableFileAfterASentOneFailsAndTheMemoryIsListedAgain) {
    TransferRig rig(true);
    rig.ui.rows.push_back({"old.mp3", "1 KB", "MP3 File"});  // one row before: entries start at 1
    rig.writePcFile("abcdefghij", patternBytes(10, 18));
    // gone.wav was never written to the PC folder, so its exchange begins with "start" and "ext"
    // and then breaks off. The device is closed and opened again before the memory is listed.
    EXPECT_EQ(rig.download({"abcdefghij", "gone.wav"}), 0);
    EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"DownLoad fail!"});
    // The file sent before the PC's failure is on the player, which still answers: the
    // failure exit lists the memory again, so the list holds what the player holds.
    EXPECT_EQ(rig.requestRuns(),
              (Runs{"open",  "start", "ext",      "write 64 x16", "read 64",  "out",      "write 64 x256", "end",
                    "start", "ext",   "close",    "open",         "start",    "write 64", "read 64",       "in",
                    "end",   "start", "write 64", "read 64",      "read 640", "end",      "close"}));
    // old.mp3 was only a row in the list and disappears, because the new listing replaces the rows
    // instead of adding to them.
    EXPECT_EQ(rig.rowNames(), std::vector<std::string>{"abcdefghij"});
    // During the download the sent file's entry followed the existing row, at index 1; after the
    // listing it is at index 0.
    EXPECT_EQ(rig.frame.table.szFileLength[0], 10u);
}

TEST(Download, DeepTaggedMp3ReachesThePlayerShortenedAndThePcFileStaysAsItWas) {
    // A 40000-byte tag, mostly padding, then frames: the player gets the first 21494 bytes
    // and the bytes from the first frame on; the read-only PC file and the link to it stay.
    Bytes original = patternBytes(60000, 21);
    // The remainder is at most 250 (0xFA), so no 0xFF byte, the start of a frame sync, can occur
    // before offset 40000.
    for (std::size_t i = 0; i < 40000; ++i)
        original[i] = static_cast<std::uint8_t>(i % 251);  // no frame sync in the tag
    original[40000] = 0xFF;
    original[40001] = 0xFB;
    Bytes shortened(original.begin(), original.begin() + 21494);
    // The result is 21494 + 20000 = 41494 bytes.
    shortened.insert(shortened.end(), original.begin() + 40000, original.end());

    // 41494 rounds up to 49152, so 98304 with the reserve is just enough. The full 60000 bytes
    // would round to 65536 and not fit, so success proves that the shortened size is the one
    // checked.
    for (const bool enoughForShortened : {true, false}) {
        SCOPED_TRACE(enoughForShortened ? "space for the shortened size" : "one byte short of it");
        TransferRig rig(true);
        rig.writePcFile("real.mp3", original);
        std::filesystem::permissions(rig.pcPath("real.mp3"), std::filesystem::perms(0444));
        std::filesystem::create_symlink(rig.pcPath("real.mp3"), rig.pcPath("song.mp3"));
        // The space check counts the shortened size (rounded to 16384) and the reserve.
        rig.frame.table.ul_availmemory = 49152 + 49152 - (enoughForShortened ? 0 : 1);

        const int result = rig.download({"song.mp3"});

        // The PC side is checked before the branch, because a refused download must leave the
        // file, its permissions and the link alone just as a successful one does.
        EXPECT_EQ(rig.readPcFile("real.mp3"), original);
        EXPECT_EQ(std::filesystem::status(rig.pcPath("real.mp3")).permissions(), std::filesystem::perms(0444));
        EXPECT_TRUE(std::filesystem::is_symlink(rig.pcPath("song.mp3")));
        // The exact folder content also shows that no working copy is left next to the originals.
        EXPECT_EQ(rig.pcFolderNames(), (std::vector<std::string>{"real.mp3", "song.mp3"}));
        if (!enoughForShortened) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(rig.ui.boxTexts().front(), " Not enough memory in player.!");
            continue;
        }
        ASSERT_EQ(result, 1);
        EXPECT_EQ(mcopyOut(rig.image(), "song.mp3"), shortened);
        EXPECT_EQ(rig.dataWrittenAfterOut(1), internalStream(shortened, InternalCluster));
        // The progress counts the shortened size: ceil(41494 / 32768) x 8 units.
        EXPECT_EQ(rig.ui.lastDialogValue[playerfiles::ProgressCode::TotalRange], 16);
        EXPECT_TRUE(fsckImage(rig.image()).clean);
    }
}
