// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilesRig.h"

#include "link/CommandPackets.h"
#include "link/MemorySelection.h"
#include "playerfiles/Delete.h"
#include "playerfiles/RefreshRoot.h"
#include "support/Concat.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace playerfiles;
using filestest::FilesRig;
using playersim::Corruption;
using playersim::CorruptionKind;
using playersim::Memory;
using Timeline = std::vector<std::string>;
using testsupport::concat;

namespace {

// Runs B_RefreshRoot against a simulated player and checks the result from three sides: the
// timeline of requests, sleeps and status texts in order, the rows shown in the list, and the
// table kept in the frame. Each test builds its own FilesRig, puts files on a memory or sets up a
// fault, and only then makes the call, since injected faults count from the next request or reply.
// The order within the timeline matters as much as its content, because success, an empty memory
// and a failure differ in where the end, close and timer steps fall.
std::vector<std::uint8_t> bytesOf(const playerlink::ShortPacket& p) { return {p.begin(), p.end()}; }

// The three capacity panes of a memory of the small player (nominal 16 MiB) with
// `freeBytes` free.
Timeline capacityPanes(std::uint64_t freeBytes) {
    // 1048576 bytes make one MB here, so 12582912 free bytes give 12.0 available and 4.0 used.
    // Used is taken from the unrounded value and each text is then rounded to one decimal by
    // itself, so the two shown figures need not add up to exactly 16.0.
    const double avail = static_cast<double>(freeBytes) / 1048576.0;
    char used[64], free[64];
    std::snprintf(used, sizeof used, "status 5 Used : %5.1fMB", 16.0 - avail);
    std::snprintf(free, sizeof free, "status 6 Avail : %5.1fMB", avail);
    return {"status 4 Total :  16.0MB", used, free};
}

}  // namespace

// The first start/end pair carries the directory command, the second the record reads. One "read
// 640" follows per file, with no command between them, and the capacity texts come after the last
// record but before the closing end request.
TEST(RefreshRoot, ListsTheRecordsInOneExchangeAfterTheDirectoryExchange) {
    FilesRig rig;
    rig.addFile(Memory::Internal, "SONG    MP3", u"", 0);
    rig.addFile(Memory::Internal, "ALONGN~1WMA", u"A long name.wma", 1536000);
    // A row from an earlier listing; the later size check of 2 fails if the refresh appends
    // instead of clearing first.
    rig.ui.rows.push_back({"stale", "", ""});

    EXPECT_EQ(B_RefreshRoot(rig.frame), 1);

    const auto& vol = rig.volume(Memory::Internal);
    EXPECT_EQ(rig.ui.timeline(),
              concat(concat(Timeline{"open", "start", "sleep 100", "write 64 MG", "sleep 100", "read 64", "in", "end",
                                     "start", "write 64 F", "read 64", "read 640", "read 640"},
                            capacityPanes(vol.freeBytes())),
                     {"end", "close"}));
    const auto writes = rig.writes();
    // Only two commands are written however many records follow: the directory request and the
    // finish command that opens the second exchange.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], bytesOf(playerlink::buildDirectory(playerlink::InternalMemorySelected)));
    EXPECT_EQ(writes[1], bytesOf(playerlink::buildFinish()));

    ASSERT_EQ(rig.ui.rows.size(), 2u);
    // Without a long name the row shows the short one, its eight characters still padded and a dot
    // put before the extension.
    EXPECT_EQ(rig.ui.rows[0], (std::array<std::string, 3>{"SONG    .MP3", "0 KB", "MP3 File"}));
    // 1536000 / 1024 is exactly 1500, shown with a thousands separator.
    EXPECT_EQ(rig.ui.rows[1], (std::array<std::string, 3>{"A long name.wma", "1,500 KB", "WMA File"}));
    // The table keeps the short name even where the row shows the long one.
    EXPECT_EQ(rig.frame.table.szFilename[1], "ALONGN~1.WMA");
    EXPECT_EQ(rig.frame.table.szFileLength[1], 1536000u);
    EXPECT_EQ(rig.frame.table.uniFileLength[1], 16);  // 15 characters and the ending NUL
    EXPECT_EQ(rig.frame.table.uniFileLength[0], 0);
    EXPECT_EQ(rig.frame.table.ul_totalmemory, vol.totalBytes());
    EXPECT_EQ(rig.frame.table.ul_availmemory, vol.freeBytes());
    // A complete listing must not arm the poll timer; the failure cases below do.
    EXPECT_EQ(rig.ui.armCount, 0);
    EXPECT_FALSE(rig.link.deviceOpen());
}

TEST(RefreshRoot, TheCardIsAskedForWithItsLetter) {
    FilesRig rig;
    rig.addFile(Memory::Card, "CARD    MP3", u"", 40000);
    // The selection lives in the link and has to be set before the call, which picks the memory
    // from it.
    rig.link.f_internal = playerlink::CardSelected;
    EXPECT_EQ(B_RefreshRoot(rig.frame), 1);
    const auto writes = rig.writes();
    ASSERT_FALSE(writes.empty());
    // Byte 4 of the directory command holds the letter of the memory; the card's is S.
    EXPECT_EQ(writes[0][4], 'S');
    EXPECT_EQ(rig.rowNames(), (std::vector<std::string>{"CARD    .MP3"}));
    // Sizes round up to whole KB: 40000 / 1024 is 39.06, shown as 40.
    EXPECT_EQ(rig.ui.rows[0][1], "40 KB");
}

TEST(RefreshRoot, AnEmptyMemoryShowsItsCapacityAndLeavesTheExchangeWithoutEnd) {
    FilesRig rig;
    EXPECT_EQ(B_RefreshRoot(rig.frame), 0);
    // With no records the device is closed without a second end, and the capacity is written only
    // after that close. The timer is armed last, and the return value is 0 as for a failure.
    EXPECT_EQ(rig.ui.timeline(),
              concat(concat(Timeline{"open", "start", "sleep 100", "write 64 MG", "sleep 100", "read 64", "in", "end",
                                     "start", "write 64 F", "read 64", "close"},
                            capacityPanes(rig.volume(Memory::Internal).freeBytes())),
                     {"timer arm"}));
    EXPECT_TRUE(rig.ui.rows.empty());
}

TEST(RefreshRoot, AfterFiveRecordsThenThreeTheLaterEntriesKeepTheirOldValues) {
    FilesRig rig;
    rig.addFile(Memory::Internal, "ABCD    MP3", u"abcd.mp3", 10);
    for (const char* name : {"TWO     MP3", "THREE   MP3", "FOUR    MP3", "FIVE    MP3"})
        rig.addFile(Memory::Internal, name, u"", 2000);
    ASSERT_EQ(B_RefreshRoot(rig.frame), 1);
    ASSERT_EQ(rig.ui.rows.size(), 5u);
    // Eight characters of "abcd.mp3" and the ending NUL.
    EXPECT_EQ(rig.frame.table.uniFileLength[0], 9);

    // Replace the first file by one without a long name and drop the last two.
    auto& vol = rig.volume(Memory::Internal);
    std::string error;
    // Erasing goes from the highest index down, because removing a file moves the later ones up in
    // the list; starting with 0 would make 3 and 4 point at other files.
    ASSERT_TRUE(vol.erase(4, &error) && vol.erase(3, &error) && vol.erase(0, &error)) << error;
    rig.addFile(Memory::Internal, "PLAIN   MP3", u"", 3000);
    ASSERT_EQ(rig.volumeNames(Memory::Internal).size(), 3u);

    ASSERT_EQ(B_RefreshRoot(rig.frame), 1);
    EXPECT_EQ(rig.ui.rows.size(), 3u);
    const PlayerFileTable& t = rig.frame.table;
    // Three records overwrite entries 0 to 2 only. Entries 3 and 4 still hold the first listing,
    // so a filled entry does not prove that the file is in the current list.
    EXPECT_EQ(t.szFilename[3], "FOUR    .MP3");
    EXPECT_EQ(t.szFilename[4], "FIVE    .MP3");
    EXPECT_EQ(t.szFileLength[4], 2000u);
    // The entry that lost its long name: length 0, old units kept.
    const int plain = rig.ui.rows[0][0] == "PLAIN   .MP3" ? 0 : rig.ui.rows[2][0] == "PLAIN   .MP3" ? 2 : -1;
    ASSERT_EQ(plain, 0) << "the new file takes the first free directory place";
    EXPECT_EQ(t.uniFileLength[0], 0);
    // The units of "abcd.mp3" are still there, so only the zero length tells that this entry has
    // no long name.
    EXPECT_EQ(t.uniFileName[0][0], u'a');
    EXPECT_EQ(t.uniFileName[0][3], u'd');
}

TEST(RefreshRoot, ARecordReadFailingHalfWayLeavesTheListEmptyAndArmsThePoll) {
    FilesRig rig;
    for (const char* name : {"ONE     MP3", "TWO     MP3", "THREE   MP3"})
        rig.addFile(Memory::Internal, name, u"", 100);
    rig.ui.setStatusText(PaneTotal, "earlier");
    // Clears the log of the setup, so that the "earlier" status text does not show up in the
    // timeline.
    rig.clearLogs();
    // Requests: start, write, read, in, end, start, write, read, record 1, record 2.
    rig.player().failNthRequest(10);

    EXPECT_EQ(B_RefreshRoot(rig.frame), 0);
    // On a failure inside the exchange the timer is armed before the close, the reverse of the
    // empty memory's order, and no end request is sent.
    EXPECT_EQ(rig.ui.timeline(),
              (Timeline{"open", "start", "sleep 100", "write 64 MG", "sleep 100", "read 64", "in", "end", "start",
                        "write 64 F", "read 64", "read 640", "read 640 failed", "timer arm", "close"}));
    // Record 1 arrived and is in the table, yet no row appears: rows are added only once all the
    // records have been read.
    EXPECT_TRUE(rig.ui.rows.empty());
    EXPECT_TRUE(rig.ui.timerRunning);
    EXPECT_EQ(rig.ui.status(PaneTotal), "earlier");
    EXPECT_EQ(rig.frame.table.szFilename[0], "ONE     .MP3");  // read before the failure
}

// With one file on the memory, request 9 is the record read and 10 the final end. Request 9 is
// left out of the cases, as a failing record read has its own test above.
TEST(RefreshRoot, AFailureBeforeTheRecordsKeepsTheCapacityShown) {
    struct Case {
        unsigned failingRequest;
        const char* lastRequest;
    } cases[] = {{1, "start failed"},      {2, "write 64 MG failed"}, {3, "read 64 failed"},
                 {4, "in failed"},         {5, "end failed"},         {6, "start failed"},
                 {7, "write 64 F failed"}, {8, "read 64 failed"},     {10, "end failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingRequest);
        FilesRig rig;
        rig.addFile(Memory::Internal, "ONE     MP3", u"", 100);
        // A value no real memory here would report, so any write to the field is noticed.
        rig.frame.table.ul_totalmemory = 123;
        rig.ui.setStatusText(PaneAvail, "earlier");
        rig.clearLogs();
        rig.player().failNthRequest(c.failingRequest);

        EXPECT_EQ(B_RefreshRoot(rig.frame), 0);
        const Timeline t = rig.ui.timeline();
        ASSERT_GE(t.size(), 3u);
        // The failed request must be the last one sent, followed by nothing but the timer and the
        // close.
        EXPECT_EQ(t[t.size() - 3], c.lastRequest);
        EXPECT_EQ(t[t.size() - 2], "timer arm");
        EXPECT_EQ(t.back(), "close");
        EXPECT_FALSE(rig.link.deviceOpen());
        // Only the final end comes after the rows are in the list.
        EXPECT_EQ(rig.ui.rows.size(), c.failingRequest < 10 ? 0u : 1u);
        if (c.failingRequest < 10) {  // the capacity is written just before the final end
            EXPECT_EQ(rig.ui.status(PaneAvail), "earlier");
            // The table's total is checked only for failures up to the finish command, request 7;
            // for request 8 just the pane text is pinned down.
            if (c.failingRequest < 8) {
                EXPECT_EQ(rig.frame.table.ul_totalmemory, 123u);
            }
        }
    }
}

TEST(RefreshRoot, NoPlayerArmsThePollAndSendsNothing) {
    FilesRig rig;
    rig.player().pullCable();
    rig.ui.rows.push_back({"old", "", ""});
    EXPECT_EQ(B_RefreshRoot(rig.frame), 0);
    // There is no "close" because the open never succeeded, but the old rows are cleared all the
    // same.
    EXPECT_EQ(rig.ui.timeline(), (Timeline{"open failed", "timer arm"}));
    EXPECT_TRUE(rig.ui.rows.empty());
}

// The cases fit (v - 8) / 32 with the fraction dropped: 39 gives 31 / 32 = 0, 40 gives 1 and 72
// gives 2. For 7 the result is -1 / 32, which must become 0 and not -1.
TEST(RefreshRoot, TheAnnouncedCountIsTruncatedTowardZero) {
    struct Case {
        std::uint32_t v;
        int reads;  // records read
        int rows;
    } cases[] = {{0, 0, 0}, {7, 0, 0}, {8, 0, 0}, {39, 0, 0}, {40, 1, 1}, {72, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        FilesRig rig;
        // Three files are present in every case, so 72 reading just two shows that the announced
        // value decides, not the files.
        for (const char* name : {"ONE     MP3", "TWO     MP3", "THREE   MP3"})
            rig.addFile(Memory::Internal, name, u"", 100);
        rig.player().corruptNextReply(Corruption{CorruptionKind::DirectoryCount, c.v});

        EXPECT_EQ(B_RefreshRoot(rig.frame), c.rows > 0 ? 1 : 0);
        const Timeline head{"open", "start", "sleep 100", "write 64 MG", "sleep 100", "read 64",
                            "in",   "end",   "start",     "write 64 F",  "read 64"};
        const Timeline t = rig.ui.timeline();
        // Guards the iterator range below, which would run past the end of a shorter timeline.
        ASSERT_GT(t.size(), head.size());
        EXPECT_EQ(Timeline(t.begin(), t.begin() + static_cast<long>(head.size())), head);
        EXPECT_EQ(std::count(t.begin(), t.end(), "read 640"), c.reads);
        EXPECT_EQ(rig.ui.rows.size(), static_cast<std::size_t>(c.rows));
        // Without records the exchange is left without its end request.
        EXPECT_EQ(t.back(), c.rows > 0 ? "close" : "timer arm");
        EXPECT_EQ(std::count(t.begin(), t.end(), "end"), c.rows > 0 ? 2 : 1);
    }
}

// Records beyond the 255 kept must still be read, or the end request would come while the player
// has records left to send. The announced count is stored in full, so announcedFiles can exceed
// the number of rows.
TEST(RefreshRoot, MoreThan255RecordsAreAllReadAndTheFirst255Kept) {
    struct Case {
        const char* what;
        int files;      // real files on the memory
        int announced;  // records the player announces (0: as many as files)
    } cases[] = {{"300 files on the player", 300, 0},
                 {"filler records after 3 files", 3, 300},
                 {"the largest count a reply can announce", 1, 2047}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilesRig rig;
        for (int i = 0; i < c.files; ++i) {
            char name[16];
            // F, seven digits and MP3 make the 11 characters of a short name; the remainder keeps
            // the number to seven digits.
            std::snprintf(name, sizeof name, "F%07dMP3", i % 10000000);
            rig.addFile(Memory::Internal, name, u"", static_cast<std::uint32_t>(i));
        }
        if (c.announced > 0)
            rig.player().corruptNextReply(
                Corruption{CorruptionKind::ManyRecords, static_cast<std::uint32_t>(c.announced)});

        EXPECT_EQ(B_RefreshRoot(rig.frame), 1);
        const int records = c.announced > 0 ? c.announced : c.files;
        const Timeline t = rig.ui.timeline();
        EXPECT_EQ(std::count(t.begin(), t.end(), "read 640"), records);
        // The exchange stayed in step: it ends like any complete listing.
        EXPECT_EQ(Timeline(t.end() - 2, t.end()), (Timeline{"end", "close"}));
        ASSERT_EQ(rig.ui.rows.size(), 255u);
        EXPECT_EQ(rig.frame.table.announcedFiles, records);
        EXPECT_EQ(rig.ui.rows[0][0], "F0000000.MP3");
        EXPECT_EQ(rig.ui.armCount, 0);
        EXPECT_TRUE(rig.player().logLines().empty() || !rig.player().logContains("refused"));
    }
}

TEST(RefreshRoot, NamesWithControlCharactersAreShownAsTheyAre) {
    // The player's volume refuses such names, so they are put onto the image afterwards.
    testsupport::TempDir images;
    // Declared outside the block because the path is needed after the maker is gone; the image is
    // patched only then.
    std::string image;
    {
        platform::VirtualClock clock;
        playersim::SimulatedPlayer maker(images.path(), playersim::SimulatedPlayer::smallOptions(), clock);
        playersim::FatVolume& vol = *maker.player().volume(Memory::Internal);
        // Q and W stand in for the control characters patched in below.
        testsupport::putZeroFileOn(vol, "TABS~1  MP3", u"tabQhereW.mp3", 5);
        testsupport::putZeroFileOn(vol, "_~1     MP3", u"노래.mp3", 5);
        testsupport::putZeroFileOn(vol, "CTRLKJ  MPZ", u"", 5);
        image = maker.imagePath(Memory::Internal);
    }
    // Long names are stored as 16-bit units, low byte first, so each letter is matched with its
    // zero byte. The explicit length 2 keeps that zero, where a plain literal would end.
    filestest::patchFile(image, std::string("Q\0", 2), std::string("\t\0", 2));
    filestest::patchFile(image, std::string("W\0", 2), std::string("\x01\0", 2));
    // Both strings are 11 bytes, so nothing shifts. This file has no long name, whose entries
    // would carry a checksum of the old short name.
    filestest::patchFile(image, "CTRLKJ  MPZ", "C\x01\x0A\x0D\x1B   MP\x7F");

    // Opens the same directory, so the rig's player serves the patched image.
    FilesRig rig(images.path());
    ASSERT_EQ(B_RefreshRoot(rig.frame), 1);
    ASSERT_EQ(rig.ui.rows.size(), 3u);
    EXPECT_EQ(rig.ui.rows[0][0], "tab\there\x01.mp3");
    EXPECT_EQ(rig.ui.rows[1][0], "노래.mp3");
    EXPECT_EQ(rig.ui.rows[2], (std::array<std::string, 3>{"C\x01\x0A\x0D\x1B   .MP\x7F", "1 KB", "MP"}));
    // Erasing such a file names it with the same bytes.
    rig.ui.selectPlayerRows({0, 2});
    // Rows 0 and 2 go, leaving the middle file; a name altered on its way to the player would
    // leave its file behind.
    EXPECT_EQ(B_Delete(rig.frame), 1);
    EXPECT_EQ(rig.volumeNames(Memory::Internal), (std::vector<std::string>{"노래.mp3"}));
}
