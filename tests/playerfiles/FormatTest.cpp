// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilesRig.h"

#include "link/CommandPackets.h"
#include "link/MemorySelection.h"
#include "playerfiles/Format.h"
#include "playerfiles/RefreshRoot.h"

#include <gtest/gtest.h>

using namespace playerfiles;
using filestest::FilesRig;
using playersim::Memory;
using Timeline = std::vector<std::string>;

namespace {

// Returns an empty list when the timeline is too short, so a comparison with the expected events
// fails normally instead of reading past the end.
Timeline slice(const Timeline& t, std::size_t from, std::size_t count) {
    if (from + count > t.size())
        return {};
    return Timeline(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(from + count));
}

}  // namespace

// Runs the full command for each memory and pins the order of requests and window events, the
// packet bytes, the files left on both memories and the message boxes.
TEST(Format, EachMemoryIsFormattedAndListedAfterTheQuestion) {
    struct Case {
        Memory memory;
        int internal;
        const char* formatRequest;
        const char* directoryRequest;
        std::uint32_t waitMs;
    } cases[] = {{Memory::Internal, 1, "write 64 MF", "write 64 MG", 3000},
                 {Memory::Card, 0, "write 64 SF", "write 64 SG", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatRequest);
        FilesRig rig;
        rig.addFile(c.memory, "SONG    MP3", u"a song.mp3", 300000);
        rig.addFile(Memory::Internal, "OTHER   MP3", u"", 10);
        rig.link.f_internal = c.internal;
        // The listing before the format fills the table whose total sets the internal memory's
        // wait, here the 3000 ms of the smallest step.
        ASSERT_EQ(B_RefreshRoot(rig.frame), 1);
        // Drops the listing's own requests, so index 0 of the timeline and writes()[0] belong to
        // OnFormat.
        rig.clearLogs();

        OnFormat(rig.frame);

        const Timeline t = rig.ui.timeline();
        // clang-format off
        const Timeline operation{"timer kill", "open", "memory buttons disable",
                                 "box " + rig.frame.texts.szMsgFormatQ, "commands lock", "status 3 Processing",
                                 "wait show format", "start", c.formatRequest, "read 64", "write 64 F",
                                 "sleep pumping " + std::to_string(c.waitMs), "read 64", "sleep 1000", "end", "close",
                                 "wait hide format", "status 3 Completed", "box Format completed", "commands unlock",
                                 // clang-format on
                                 "open", "start", "sleep 100", c.directoryRequest};
        // Only the start and the last two events are compared. Between them lie the remaining
        // events of the listing, which this test does not pin.
        EXPECT_EQ(slice(t, 0, operation.size()), operation);
        EXPECT_EQ(slice(t, t.size() - 2, 2), (Timeline{"memory buttons enable", "timer arm"}));
        const auto writes = rig.writes();
        ASSERT_FALSE(writes.empty());
        // The timeline shows just the command letters, so the first write is also compared byte
        // for byte with the built packet.
        const playerlink::ShortPacket format = playerlink::buildFormat(c.internal);
        EXPECT_EQ(writes[0], std::vector<std::uint8_t>(format.begin(), format.end()));

        EXPECT_TRUE(rig.volumeNames(c.memory).empty());
        // OTHER always goes onto the internal memory. Formatting the internal memory leaves the
        // card with 0 files, as none was put there; formatting the card leaves that 1 file on the
        // internal memory.
        EXPECT_EQ(rig.volumeNames(c.memory == Memory::Internal ? Memory::Card : Memory::Internal).size(),
                  c.memory == Memory::Internal ? 0u : 1u);
        EXPECT_TRUE(rig.ui.rows.empty());
        EXPECT_EQ(rig.link.f_internal, c.internal);
        ASSERT_EQ(rig.ui.boxes.size(), 2u);
        EXPECT_EQ(rig.ui.boxes[0].icon, MessageIcon::Question);
        EXPECT_EQ(rig.ui.boxes[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(rig.ui.boxes[0].caption, rig.frame.texts.AppTitle);
        EXPECT_EQ(rig.ui.boxes[1].icon, MessageIcon::Information);
        EXPECT_EQ(rig.ui.boxes[1].caption, rig.frame.texts.AppTitle);
        // The busy flag must be back to 0 once the command ends; a later test sees it at 1 during
        // the wait.
        EXPECT_EQ(rig.frame.usbcomm, 0);
    }
}

// Links the size of the image to the wait through the listing's total. A 90 MiB image has 94371840
// bytes, above 85000000 and not above 100000000, so it counts as 96 MiB and waits 18000 ms.
TEST(Format, TheInternalMemoryWaitsByItsNominalSize) {
    constexpr std::uint64_t MiB = 1048576;
    struct Case {
        std::uint64_t imageBytes;
        std::uint32_t nominalMiB;
        std::uint32_t waitMs;
    } cases[] = {{16 * MiB, 16, 3000},  {32 * MiB, 32, 5000},    {64 * MiB, 64, 10000},
                 {90 * MiB, 96, 18000}, {128 * MiB, 128, 22000}, {256 * MiB, 256, 35000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageBytes);
        playersim::PlayerOptions options = playersim::SimulatedPlayer::smallOptions();
        options.internal.sizeBytes = c.imageBytes;
        FilesRig rig(options);
        // The last listing (of an empty memory) gives the total the wait goes by.
        ASSERT_EQ(B_RefreshRoot(rig.frame), 0);
        // An empty memory gives the result 0, just as a failed listing does, so the outcome is
        // what proves that the total was really read.
        ASSERT_EQ(rig.frame.listing.outcome, Outcome::Completed);
        ASSERT_EQ(nominalSize(rig.frame.table.ul_totalmemory), c.nominalMiB * MiB);
        rig.clearLogs();

        EXPECT_EQ(B_Format(rig.frame), 1);
        const Timeline t = rig.ui.timeline();
        // B_Format is called directly, without the question and locking of OnFormat, so the wait
        // stands at index 7 here and not at 11 as in the full command.
        EXPECT_EQ(slice(t, 7, 3), (Timeline{"sleep pumping " + std::to_string(c.waitMs), "read 64", "sleep 1000"}));
    }
}

TEST(Format, TheCardAlwaysWaitsOneSecond) {
    playersim::PlayerOptions options = playersim::SimulatedPlayer::smallOptions();
    options.card.sizeBytes = 256u * 1024u * 1024u;
    FilesRig rig(options);
    rig.link.f_internal = playerlink::CardSelected;
    ASSERT_EQ(B_RefreshRoot(rig.frame), 0);  // an empty card
    // Makes sure the listing saw a large card. The same total on the internal memory would mean a
    // wait of 35000 ms.
    ASSERT_GT(rig.frame.table.ul_totalmemory, 200000000u);
    rig.clearLogs();

    EXPECT_EQ(B_Format(rig.frame), 1);
    EXPECT_EQ(slice(rig.ui.timeline(), 7, 1), (Timeline{"sleep pumping 1000"}));
}

TEST(Format, AnsweringNoSendsNothing) {
    FilesRig rig;
    rig.addFile(Memory::Internal, "SONG    MP3", u"", 10);
    // Queues the answer for the next box. The tests that queue nothing go on to format, so the No
    // must be given here.
    rig.ui.answers.push_back(MessageAnswer::No);

    OnFormat(rig.frame);

    // The whole timeline is compared: the device is opened before the question, but no start or
    // write follows, and both the buttons and the timer are restored.
    EXPECT_EQ(rig.ui.timeline(),
              (Timeline{"timer kill", "open", "memory buttons disable", "box " + rig.frame.texts.szMsgFormatQ,
                        "memory buttons enable", "timer arm"}));
    EXPECT_EQ(rig.volumeNames(Memory::Internal).size(), 1u);
}

TEST(Format, NoPlayerGivesTheDisconnectMessageAndNoQuestion) {
    FilesRig rig;
    rig.player().pullCable();

    OnFormat(rig.frame);

    // The open fails before the memory buttons are disabled, so there is nothing to enable again;
    // only the poll timer is restarted.
    EXPECT_EQ(rig.ui.timeline(),
              (Timeline{"timer kill", "open failed", "box " + rig.frame.texts.szMsgDisconnect, "timer arm"}));
    ASSERT_EQ(rig.ui.boxes.size(), 1u);
    EXPECT_EQ(rig.ui.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(rig.ui.boxes[0].caption, rig.frame.texts.AppTitle);
}

// The memory view may change the selection while the question is open; the memory
// chosen when Format was pressed is the one formatted and listed.
class SelectionChangingFrame : public filestest::TimelineFrame {
public:
    using TimelineFrame::TimelineFrame;
    MessageAnswer messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) override {
        // Switches the selection before the answer is returned, so OnFormat already finds the card
        // selected when it goes on. The later completion box is not a YesNo box and leaves the
        // selection alone.
        if (buttons == MessageButtons::YesNo && link)
            link->f_internal = playerlink::CardSelected;
        return TimelineFrame::messageBox(text, caption, icon, buttons);
    }
    // Stays null until the test sets it, because the link is built after the frame that its
    // callback uses.
    playerlink::PlayerLink* link = nullptr;  // the link whose selection changes
};

TEST(Format, TheMemoryChosenWhenPressedIsKeptThroughTheQuestion) {
    FilesRig rig;
    rig.addFile(Memory::Internal, "SONG    MP3", u"", 10);
    rig.addFile(Memory::Card, "CARD    MP3", u"", 10);
    // Shares the rig's clock and channel, so this frame and its own link work on the rig's
    // simulated player and the rig can still inspect the volumes.
    SelectionChangingFrame ui(rig.clock, rig.channel);
    playerlink::PlayerLink link(rig.channel, [&ui] { ui.armPollTimer(); });
    ui.link = &link;
    PlayerFrame frame(link, ui, platform::EnglishLanguageId);
    // The start value -1 tells a pump hook that never ran from one that ran and found the flag at
    // 0.
    int usbcommWhileWaiting = -1;
    ui.onPump = [&] { usbcommWhileWaiting = frame.usbcomm; };

    OnFormat(frame);

    // The selection was switched to the card during the question, so this value shows that the
    // command put the pressed choice back.
    EXPECT_EQ(link.f_internal, playerlink::InternalMemorySelected);
    EXPECT_TRUE(rig.volumeNames(Memory::Internal).empty());
    EXPECT_EQ(rig.volumeNames(Memory::Card).size(), 1u);
    const Timeline t = ui.timeline();
    EXPECT_NE(std::find(t.begin(), t.end(), "write 64 MF"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "write 64 MG"), t.end());
    // The listing after the format must also go to the internal memory, so no card directory
    // request may appear.
    EXPECT_EQ(std::find(t.begin(), t.end(), "write 64 SG"), t.end());
    EXPECT_EQ(usbcommWhileWaiting, 1);  // the command bar is locked while the player formats
    EXPECT_EQ(frame.usbcomm, 0);
}

TEST(Format, AFailureAfterTheFormatRequestIsReportedAndTheMemoryStillListed) {
    FilesRig rig;
    rig.addFile(Memory::Internal, "SONG    MP3", u"", 10);
    // Requests: start, Format, its reply, Finish.
    rig.player().failNthRequest(4);

    OnFormat(rig.frame);

    const Timeline t = rig.ui.timeline();
    const auto failed = std::find(t.begin(), t.end(), "write 64 F failed");
    ASSERT_NE(failed, t.end());
    // The commands are unlocked only after the error box and the failed status, and the listing
    // follows the unlock.
    EXPECT_EQ(Timeline(failed + 1, failed + 8), (Timeline{"timer arm", "close", "wait hide format", "box Format fail!",
                                                          "status 3 Failed", "timer arm", "commands unlock"}));
    EXPECT_EQ(Timeline(failed + 8, failed + 12), (Timeline{"open", "start", "sleep 100", "write 64 MG"}));
    ASSERT_EQ(rig.ui.boxes.size(), 2u);
    EXPECT_EQ(rig.ui.boxes[1].caption, applicationTitle());
    EXPECT_EQ(rig.ui.boxes[1].icon, MessageIcon::Error);
    EXPECT_EQ(rig.ui.status(PaneState), "Failed");
    EXPECT_TRUE(rig.ui.timerRunning);
}

// Fails each of the six requests in turn and expects the same closing events every time.
TEST(Format, EveryFailedStepTakesTheFailureExit) {
    struct Case {
        unsigned failingRequest;  // start, Format, reply, Finish, reply, end
        const char* failed;
    } cases[] = {{1, "start failed"},      {2, "write 64 MF failed"}, {3, "read 64 failed"},
                 {4, "write 64 F failed"}, {5, "read 64 failed"},     {6, "end failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failed);
        FilesRig rig;
        ASSERT_EQ(B_RefreshRoot(rig.frame), 0);  // an empty memory
        rig.clearLogs();
        // Counting starts at this call, not at the creation of the player: the listing has already
        // made requests, yet 1 still means the start of the format.
        rig.player().failNthRequest(c.failingRequest);

        EXPECT_EQ(B_Format(rig.frame), 0);
        const Timeline t = rig.ui.timeline();
        // Failed requests carry their own text, so in the fifth case the search passes over the
        // first reply, a plain "read 64", and stops at the second.
        const auto failed = std::find(t.begin(), t.end(), c.failed);
        ASSERT_NE(failed, t.end());
        // Compares through to the end of the timeline, so a retry or a further request after the
        // failure would show. There is no "commands unlock" because OnFormat does the unlocking,
        // not B_Format.
        EXPECT_EQ(Timeline(failed + 1, t.end()), (Timeline{"timer arm", "close", "wait hide format", "box Format fail!",
                                                           "status 3 Failed", "timer arm"}));
        EXPECT_FALSE(rig.link.deviceOpen());
    }
}
