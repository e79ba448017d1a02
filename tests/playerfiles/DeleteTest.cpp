// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilesRig.h"

#include "link/CommandPackets.h"
#include "playerfiles/Delete.h"
#include "playerfiles/RefreshRoot.h"
#include "support/Concat.h"

#include <gtest/gtest.h>

using namespace playerfiles;
using filestest::FilesRig;
using playersim::Memory;
using Timeline = std::vector<std::string>;
using testsupport::concat;

namespace {

// Deletes files on a simulated player and compares the logged timeline, the packets written and
// the files left. Every test lists the player first, since rows must exist before they can be
// selected. B_Delete then opens the device, runs one exchange per selected file and closes it,
// returning 1 or 0; OnDelete wraps it with stopping the timer, refusing an empty selection,
// listing again and reporting the result. The steps built here are the log of one such exchange:
// eight requests, with a sleep that depends on the file's size.
const Timeline EraseExchange(std::uint32_t waitMs) {
    return {"start",   "ext", "write 1024 ME", "start", "read 64", "write 64 F", "sleep " + std::to_string(waitMs),
            "read 64", "end"};
}

// The rig with `files` on the internal memory, listed, and the logs cleared.
void listed(FilesRig& rig) {
    // A failed ASSERT leaves only this helper, not the test that called it. Clearing the logs
    // afterwards makes the timelines start at the deletion.
    ASSERT_EQ(B_RefreshRoot(rig.frame), 1);
    rig.clearLogs();
}

}  // namespace

TEST(Delete, OneFileWithoutLongNameIsErasedByItsShortName) {
    FilesRig rig;
    rig.addFile(Memory::Internal, "SONG    MP3", u"", 0);
    rig.addFile(Memory::Internal, "KEEP    MP3", u"", 0);
    listed(rig);
    rig.selectRows({"SONG    .MP3"});

    EXPECT_EQ(B_Delete(rig.frame), 1);

    // The wait window and a one-second pause come before the device is opened, and the timer is
    // armed only after the device is closed and the window hidden.
    EXPECT_EQ(rig.ui.timeline(),
              concat(concat(Timeline{"status 3 Processing", "wait show delete", "sleep pumping 1000", "open"},
                            EraseExchange(200)),
                     {"close", "status 3 Completed", "wait hide delete", "timer arm"}));
    const auto writes = rig.writes();
    ASSERT_EQ(writes.size(), 2u);
    const playerlink::LongPacket erase = playerlink::buildErase(playerlink::InternalMemorySelected, "SONG    .MP3", {});
    EXPECT_EQ(writes[0], std::vector<std::uint8_t>(erase.begin(), erase.end()));
    // The dot moves behind the name in the packet: "SONG    .MP3" is sent as the 11 packed
    // characters followed by '.', in bytes 6 to 17.
    EXPECT_EQ(std::string(writes[0].begin() + 6, writes[0].begin() + 18), "SONG    MP3.");
    const playerlink::ShortPacket finish = playerlink::buildFinish();
    EXPECT_EQ(writes[1], std::vector<std::uint8_t>(finish.begin(), finish.end()));
    EXPECT_EQ(rig.volumeNames(Memory::Internal), (std::vector<std::string>{"KEEP    .MP3"}));
    EXPECT_TRUE(rig.ui.boxes.empty());
}

TEST(Delete, AFileWithALongNameIsErasedByBothNames) {
    FilesRig rig;
    rig.addFile(Memory::Internal, "MYSONG~1MP3", u"My song.mp3", 1000);
    // A neighbour whose two names differ in a single place or so shows that only the selected file
    // is erased.
    rig.addFile(Memory::Internal, "MYSONG~2MP3", u"My song 2.mp3", 1000);
    listed(rig);
    rig.selectRows({"My song.mp3"});

    EXPECT_EQ(B_Delete(rig.frame), 1);

    const auto writes = rig.writes();
    ASSERT_EQ(writes.size(), 2u);
    const std::u16string name = u"My song.mp3";
    std::vector<std::uint16_t> units(name.begin(), name.end());
    units.push_back(0);  // the listed length counts the ending NUL
    const playerlink::LongPacket erase =
        playerlink::buildErase(playerlink::InternalMemorySelected, "MYSONG~1.MP3", units);
    EXPECT_EQ(writes[0], std::vector<std::uint8_t>(erase.begin(), erase.end()));
    EXPECT_EQ(writes[0][17], 0);   // no '.' after the short name
    EXPECT_EQ(writes[0][18], 12);  // the long name's length, low byte first
    EXPECT_EQ(rig.volumeNames(Memory::Internal), (std::vector<std::string>{"My song 2.mp3"}));
}

// The wait is 200 ms times the whole mebibytes plus one. 4718592 bytes are 4.5 MiB, so 5 x 200 =
// 1000 ms; 5242880 are exactly 5 MiB and give 6 x 200 = 1200 ms, so an exact multiple already
// counts the next one.
TEST(Delete, EachEraseWaits200MsPerStartedMebibyte) {
    struct Case {
        std::uint32_t size;
        std::uint32_t waitMs;
    } cases[] = {{0, 200}, {1048575, 200}, {1048576, 400}, {4718592, 1000}, {5242880, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        FilesRig rig;
        rig.addFile(Memory::Internal, "DATA    BIN", u"", c.size);
        listed(rig);
        rig.ui.selectPlayerRows({0});
        EXPECT_EQ(B_Delete(rig.frame), 1);
        const Timeline t = rig.ui.timeline();
        // The first four entries are the status, the wait window, the pause and the open; the nine
        // steps of the exchange follow at 4 to 12.
        EXPECT_EQ(Timeline(t.begin() + 4, t.begin() + 13), EraseExchange(c.waitMs));
        EXPECT_TRUE(rig.volumeNames(Memory::Internal).empty());
    }
}

TEST(Delete, TheCommandRefusesAnEmptySelectionWithoutContactingThePlayer) {
    FilesRig rig;
    rig.addFile(Memory::Internal, "SONG    MP3", u"", 0);
    listed(rig);

    OnDelete(rig.frame);

    // The timer is stopped before the selection is looked at, so the refusal has to arm it again.
    // No "open" appears in the log.
    EXPECT_EQ(rig.ui.timeline(), (Timeline{"timer kill", "box File(s) not selected!", "timer arm"}));
    ASSERT_EQ(rig.ui.boxes.size(), 1u);
    EXPECT_EQ(rig.ui.boxes[0].caption, rig.frame.texts.AppTitle);
    EXPECT_EQ(rig.ui.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(rig.volumeNames(Memory::Internal).size(), 1u);
}

TEST(Delete, TheCommandListsAgainAndReportsCompletion) {
    FilesRig rig;
    for (const char* name : {"ONE     MP3", "TWO     MP3", "THREE   MP3"})
        rig.addFile(Memory::Internal, name, u"", 100);
    listed(rig);
    rig.selectRows({"ONE     .MP3", "THREE   .MP3"});

    OnDelete(rig.frame);

    const Timeline t = rig.ui.timeline();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "timer kill");
    // One erase packet goes out for each selected file, two here.
    EXPECT_EQ(std::count(t.begin(), t.end(), "write 1024 ME"), 2);
    EXPECT_EQ(Timeline(t.end() - 2, t.end()), (Timeline{"box Deleting file(s) completed", "timer arm"}));
    // The rows come from the new listing made after the deletion, so they show what the player
    // still holds.
    EXPECT_EQ(rig.rowNames(), (std::vector<std::string>{"TWO     .MP3"}));
    ASSERT_EQ(rig.ui.boxes.size(), 1u);
    EXPECT_EQ(rig.ui.boxes[0].caption, rig.frame.texts.AppTitle);
    EXPECT_EQ(rig.ui.boxes[0].icon, MessageIcon::Information);
    EXPECT_TRUE(rig.ui.timerRunning);
}

TEST(Delete, ALinkFailureOnTheSecondOfThreeStopsWithDeleteFail) {
    FilesRig rig;
    for (const char* name : {"ONE     MP3", "TWO     MP3", "THREE   MP3"})
        rig.addFile(Memory::Internal, name, u"", 100);
    listed(rig);
    rig.ui.selectPlayerRows({0, 1, 2});
    // The first erase takes eight requests; the second one fails at its Erase packet.
    rig.player().failNthRequest(11);

    OnDelete(rig.frame);

    const Timeline t = rig.ui.timeline();
    const auto failed = std::find(t.begin(), t.end(), "write 1024 ME failed");
    ASSERT_NE(failed, t.end());
    // On a link failure the timer is armed and the device closed before the message box appears,
    // whereas a successful run closes first and arms last.
    EXPECT_EQ(Timeline(failed + 1, failed + 6),
              (Timeline{"timer arm", "close", "wait hide delete", "box Delete fail!", "status 3 Failed"}));
    ASSERT_EQ(rig.ui.boxes.size(), 1u);
    // The failure box comes from B_Delete and uses applicationTitle(), while the boxes OnDelete
    // shows itself take the caption from the frame's texts.
    EXPECT_EQ(rig.ui.boxes[0].caption, applicationTitle());
    EXPECT_EQ(rig.ui.boxes[0].icon, MessageIcon::Error);
    // Files erased before the failure stay erased, and the list is refreshed even so: ONE is gone,
    // and THREE was never tried.
    EXPECT_EQ(rig.rowNames(), (std::vector<std::string>{"TWO     .MP3", "THREE   .MP3"}));
    EXPECT_EQ(rig.ui.status(PaneState), "Failed");
    EXPECT_TRUE(rig.ui.timerRunning);
}

// What counts is the position in the exchange, not the kind of request: "start" leaves the device
// open as request 1 but closes it as request 4. Whichever request fails, one box is shown and the
// timer ends up armed.
TEST(Delete, TheFailureExitClosesTheDeviceExceptAtTheStartOfAnExchange) {
    struct Case {
        unsigned failingRequest;  // of the first erase: start, ext, write, start, read, write, read, end
        const char* failed;
        bool leftOpen;
    } cases[] = {{1, "start failed", true},    {2, "ext failed", true},      {3, "write 1024 ME failed", false},
                 {4, "start failed", false},   {5, "read 64 failed", false}, {6, "write 64 F failed", false},
                 {7, "read 64 failed", false}, {8, "end failed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failed);
        FilesRig rig;
        rig.addFile(Memory::Internal, "ONE     MP3", u"", 100);
        listed(rig);
        rig.ui.selectPlayerRows({0});
        rig.player().failNthRequest(c.failingRequest);

        EXPECT_EQ(B_Delete(rig.frame), 0);
        const Timeline t = rig.ui.timeline();
        // The search finds the first failed entry, and closes are counted from there on, so only
        // those made by the failure exit matter.
        const auto failed = std::find(t.begin(), t.end(), c.failed);
        ASSERT_NE(failed, t.end());
        EXPECT_EQ(std::count(failed, t.end(), "close"), c.leftOpen ? 0 : 1);
        EXPECT_EQ(rig.link.deviceOpen(), c.leftOpen);
        EXPECT_EQ(t.back(), "timer arm");
        EXPECT_EQ(rig.ui.boxes.size(), 1u);
    }
}

TEST(Delete, NoPlayerFailsBeforeAnyRequest) {
    FilesRig rig;
    rig.addFile(Memory::Internal, "ONE     MP3", u"", 100);
    listed(rig);
    rig.ui.selectPlayerRows({0});
    // The cable goes only after the listing, so there are rows to delete but the open fails.
    rig.player().pullCable();

    EXPECT_EQ(B_Delete(rig.frame), 0);
    // Nothing was opened, so no "close" is logged, but the wait window still has to be hidden and
    // the timer armed.
    EXPECT_EQ(rig.ui.timeline(),
              (Timeline{"status 3 Processing", "wait show delete", "sleep pumping 1000", "open failed",
                        "wait hide delete", "box Delete fail!", "status 3 Failed", "timer arm"}));
}
