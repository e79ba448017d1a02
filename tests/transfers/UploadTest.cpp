// SPDX-License-Identifier: GPL-3.0-or-later
// The upload against the simulated player: what the player sees, the data written to the
// PC, the overwrite question, cancel, failures and the names the player gives.

#include "TransferRig.h"

#include "transfers/TransferTexts.h"
#include "transfers/Upload.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace transfertest;
using playerfiles::MessageAnswer;
using playerfiles::MessageIcon;

// Puts files on the simulated player, arranges the PC folder, the prepared answers or an injected
// fault, and then runs the upload and checks its return value, requests, message boxes and
// resulting PC files. Seeding comes before the other arrangements because it runs a download of
// its own, resets the PC path and clears the logs. The onPump hooks read the channel log while a
// transfer is running, which lets a test cancel or pull the cable at a chosen read.
TEST(Upload, SequencesAndDataForEachShapeOfFile) {
    struct Case {
        const char* label;
        bool internal;
        std::size_t size;
        Runs exchange;  // after "open"
    };
    // The data part is size / cluster whole clusters in 4096-byte reads, then one more cluster in
    // 64-byte reads. For 16384 bytes internal that is 4 reads of 4096 and a further cluster of 256
    // small reads, even though the file already ended on the boundary. For 40000 bytes on the card
    // it is 8 reads of 4096 and 512 of 64. With no whole cluster the reply folds into the same
    // run: 1 + 256 gives x257.
    const Case cases[] = {
        {"100 bytes internal",
         true,
         100,
         {"start", "ext", "write 1024", "start", "read 64 x257", "end", "close"}},  // the reply, then 8 + 248
        {"one exact cluster internal",
         true,
         16384,
         {"start", "ext", "write 1024", "start", "read 64", "read 4096 x4", "read 64 x256", "end", "close"}},
        {"40000 bytes on the card",
         false,
         40000,
         {"start", "ext", "write 1024", "start", "read 64", "read 4096 x8", "read 64 x512", "end", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TransferRig rig(c.internal);
        const Bytes file = patternBytes(c.size, 20);
        rig.seedPlayer({{"song.bin", file}});
        EXPECT_EQ(rig.upload({"song.bin"}), 1);
        // Two listings of the one file follow the transfer, and both open the device again because
        // the exchange closed it.
        EXPECT_EQ(rig.requestRuns(), concat(concat({"open"}, c.exchange), concat(closedListing(1), closedListing(1))));
        EXPECT_EQ(rig.readPcFile("song.bin"), file);
        EXPECT_EQ(rig.pcFolderNames(), std::vector<std::string>{"song.bin"});
        EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"Upload completed"});
        EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Completed");
        // The one-second wait is expected after a card upload and not after an internal one.
        EXPECT_EQ(rig.ui.eventsStartingWith("sleep 1000").size(), c.internal ? 0u : 1u);
        EXPECT_EQ(rig.ui.eventsStartingWith("pc list refill").size(), 1u);
        EXPECT_TRUE(rig.ui.timerRunning);
        EXPECT_EQ(rig.ui.progressPos(), 0);
        // What came over the link: the file, then zeros to the end of its last cluster.
        const Bytes stream = rig.dataReadForFile(1);
        const std::size_t cluster = c.internal ? 16384 : 32768;
        // This has to be an ASSERT: the std::equal below reads file.size() bytes from the stream
        // and would run past its end if the stream were shorter. For 100 bytes internal the
        // expected size is (0 + 1) * 16384, for 40000 on the card (1 + 1) * 32768.
        ASSERT_EQ(stream.size(), (c.size / cluster + 1) * cluster);
        EXPECT_TRUE(std::equal(file.begin(), file.end(), stream.begin()));
    }
}

TEST(Upload, StartAndProgressCodes) {
    TransferRig rig(true);
    rig.seedPlayer({{"a.bin", patternBytes(40000, 21)}, {"b.bin", patternBytes(10, 22)}});
    rig.upload({"a.bin", "b.bin"});
    // The fixed indexes below need at least five events. They start at 0 for the upload because
    // seedPlayer() emptied the event list.
    ASSERT_GE(rig.ui.events.size(), 5u);
    EXPECT_EQ(rig.ui.events[0], "preview stop");
    EXPECT_EQ(rig.ui.events[1], "status 3 Processing");
    EXPECT_EQ(rig.ui.events[2], "progress dialog create");
    EXPECT_EQ(rig.ui.events[3], "progress 5 2");
    EXPECT_EQ(rig.ui.events[4], "progress 3 24");  // 16 + 8 units
    EXPECT_EQ(rig.ui.eventsStartingWith("progress 6"), (std::vector<std::string>{"progress 6 1", "progress 6 2"}));
    // The space at the end of the prefix keeps out codes that merely begin with 1. The two values
    // add up to the 24 expected above for the whole transfer.
    EXPECT_EQ(rig.ui.eventsStartingWith("progress 1 "), (std::vector<std::string>{"progress 1 16", "progress 1 8"}));
    // 40000 bytes: 8 blocks and 120 tail pieces give 128 updates; 10 bytes: 8 pieces.
    EXPECT_EQ(rig.ui.eventsStartingWith("progress 4").size(), 136u);
    // The status pane is updated as often as the progress value.
    EXPECT_EQ(rig.ui.eventsStartingWith("status 2").size(), 136u);
}

TEST(Upload, VoiceFilesGetG726AndTheOverwriteQuestionDecides) {
    struct Case {
        const char* label;
        std::vector<std::string> existing;
        std::vector<MessageAnswer> answers;
        int questions;
        bool written;
    };
    // The clash is looked up under the PC name, MEMO01.g726, while the question shows the player's
    // name, MEMO01.726. That is why an existing MEMO01.726 raises no question in the last case.
    const Case cases[] = {
        {"no file there", {}, {}, 0, true},
        {"same name, answered Yes", {"MEMO01.g726"}, {MessageAnswer::Yes}, 1, true},
        {"same name, answered No", {"MEMO01.g726"}, {MessageAnswer::No}, 1, false},
        {"the 726 name itself is no clash", {"MEMO01.726"}, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TransferRig rig(true);
        // 3000 bytes against the two-byte file already there, so a replaced file and an untouched
        // one cannot be confused.
        const Bytes voice = patternBytes(3000, 23);
        rig.seedPlayer({{"MEMO01.726", voice}});
        for (const std::string& name : c.existing)
            rig.writePcFile(name, Bytes{9, 9});
        rig.ui.answers.assign(c.answers.begin(), c.answers.end());
        rig.upload({"MEMO01.726"});
        int questions = 0;
        for (const auto& b : rig.ui.boxes) {
            // The closing message is also in the list of boxes, so the questions are picked out by
            // their icon.
            if (b.icon != MessageIcon::Question)
                continue;
            ++questions;
            EXPECT_EQ(b.text, "'MEMO01.726' File already exists in PC. \n\nDo you want to overwrite?");
            EXPECT_EQ(b.buttons, playerfiles::MessageButtons::YesNo);
        }
        EXPECT_EQ(questions, c.questions);
        if (c.written) {
            EXPECT_EQ(rig.readPcFile("MEMO01.g726"), voice);
            EXPECT_EQ(rig.ui.boxTexts().back(), "Upload completed");
        } else {
            EXPECT_EQ(rig.readPcFile("MEMO01.g726"), (Bytes{9, 9}));
            // A declined file is never asked for: the question comes before the request goes out.
            EXPECT_EQ(rig.countSinceMark("write 1024"), 0);
        }
    }
}

// A declined overwrite counts as a cancel and not as a failure, so the call still returns 1. The
// device is opened and closed with no file exchange between, and both listings still follow. On
// the card a five-second wait is expected, where a completed upload waits one second.
TEST(Upload, AllRowsDeclinedEndsAsCanceledAfterTheCardWait) {
    for (const bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal" : "card");
        TransferRig rig(internal);
        rig.seedPlayer({{"a.bin", patternBytes(10, 24)}});
        rig.writePcFile("a.bin", Bytes{1});
        rig.ui.answers = {MessageAnswer::No};
        EXPECT_EQ(rig.upload({"a.bin"}), 1);
        EXPECT_EQ(rig.requestRuns(), concat({"open", "close"}, concat(closedListing(1), closedListing(1))));
        // The overwrite question is in the list too, so the last box is the one to check.
        EXPECT_EQ(rig.ui.boxes.back().text, "Canceled!");
        EXPECT_EQ(rig.ui.boxes.back().icon, MessageIcon::Warning);
        EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Canceled");
        EXPECT_EQ(rig.ui.eventsStartingWith("sleep 5000").size(), internal ? 0u : 1u);
        EXPECT_EQ(rig.ui.eventsStartingWith("progress 6").size(), 0u);
    }
}

TEST(Upload, NothingSelectedOrNoDevice) {
    TransferRig rig(true);
    rig.seedPlayer({{"a.bin", patternBytes(10, 25)}});
    // An empty selection ends before the progress dialog is created, yet it still sets the state
    // pane to "Failed".
    EXPECT_EQ(rig.upload({}), 0);
    EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"File(s) not selected!"});
    EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Failed");
    EXPECT_TRUE(rig.ui.eventsStartingWith("progress dialog").empty());

    // Drops the "File(s) not selected!" box, so the exact comparison below sees the second attempt
    // alone.
    rig.resetLogs();
    // The cable goes after seeding, which needs a working link.
    rig.player().pullCable();
    EXPECT_EQ(rig.upload({"a.bin"}), 0);
    EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{rig.frame.texts.szMsgDisconnect});
    // The early exit must leave the timer running, as a finished upload does.
    EXPECT_TRUE(rig.ui.timerRunning);
}

namespace {

// Presses Cancel in the first pump after `blocks` 4096-byte reads of the `file`-th file.
void cancelAfterReads(TransferRig& rig, int file, int blocks) {
    // The counts are rebuilt from the log at each pump, so the hook keeps no state between calls.
    // file and blocks are captured by value because the hook outlives this function's parameters;
    // rig is captured by reference and has to outlive the hook.
    rig.ui.onPump = [&rig, file, blocks] {
        int files = 0;
        int reads = 0;
        for (const auto& e : rig.channel.events) {
            // A 1024-byte write starts the next file and sets its read count back to zero, so
            // reads of an earlier file do not count towards a later one.
            if (e.kind == testsupport::ChannelEvent::Write && e.length == 1024)
                ++files, reads = 0;
            else if (files == file && e.brief() == "read 4096")
                ++reads;
        }
        if (files == file && reads >= blocks)
            rig.frame.CancelCheck = 1;
    };
}

}  // namespace

TEST(Upload, CancelDuringTheFirstFileDeletesItsPartialFile) {
    TransferRig rig(true);
    // big.bin takes 16 reads of 4096, which leaves plenty of data unread when the cancel comes.
    rig.seedPlayer({{"big.bin", patternBytes(4 * 16384, 26)}, {"small.bin", patternBytes(10, 27)}});
    cancelAfterReads(rig, 1, 2);
    EXPECT_EQ(rig.upload({"big.bin", "small.bin"}), 1);
    // The hook asks for a cancel after two reads and a third is still made before the transfer
    // stops. The exchange then goes straight to "close" without an "end", and small.bin is never
    // requested.
    EXPECT_EQ(rig.requestRuns(),
              concat({"open", "start", "ext", "write 1024", "start", "read 64", "read 4096 x3", "close"},
                     concat(closedListing(2), closedListing(2))));
    EXPECT_TRUE(rig.pcFolderNames().empty());
    EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"Canceled!"});
    EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Canceled");
    // The flag has to be back at zero, or the next transfer would start with a cancel pending.
    EXPECT_EQ(rig.frame.CancelCheck, 0);
}

TEST(Upload, CancelDuringTheSecondFileKeepsTheFirst) {
    for (const bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal" : "card");
        TransferRig rig(internal);
        // 20000 bytes hold one whole internal cluster but no whole card cluster, so first.bin
        // makes four 4096-byte reads on the internal memory and none on the card. Counting reads
        // per file makes the cancel land in the second file either way.
        const Bytes first = patternBytes(20000, 28);
        rig.seedPlayer({{"first.bin", first}, {"second.bin", patternBytes(4 * 32768, 29)}});
        rig.writePcFile("second.bin", Bytes{7, 7, 7});  // the user agreed to overwrite it
        cancelAfterReads(rig, 2, 1);
        EXPECT_EQ(rig.upload({"first.bin", "second.bin"}), 1);
        EXPECT_EQ(rig.readPcFile("first.bin"), first);
        // The old three bytes survive although data for the new file had already arrived, so the
        // target must not be touched until its file is complete.
        EXPECT_EQ(rig.readPcFile("second.bin"), (Bytes{7, 7, 7}));
        // An exact list of names also shows that no temporary file stays behind.
        EXPECT_EQ(rig.pcFolderNames(), (std::vector<std::string>{"first.bin", "second.bin"}));
        EXPECT_EQ(rig.ui.boxTexts().back(), "Canceled!");
    }
}

TEST(Upload, LinkFailureMidFileLeavesTheOldPcFileIntact) {
    TransferRig rig(true);
    rig.seedPlayer({{"song.bin", patternBytes(5 * 16384, 30)}});
    const Bytes old = patternBytes(777, 31);
    rig.writePcFile("song.bin", old);
    rig.ui.onPump = [&rig] {
        // The count starts at the mark, so requests made by the seeding do not trigger this. The
        // file needs 20 such reads, so the link drops well inside its data.
        if (rig.countSinceMark("read 4096") >= 3)
            rig.player().pullCable();
    };
    EXPECT_EQ(rig.upload({"song.bin"}), 0);
    EXPECT_EQ(rig.ui.boxTexts().back(), rig.frame.texts.szMsgDisconnect);
    EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Failed");
    EXPECT_FALSE(rig.ui.progressDialogOpen);
    EXPECT_TRUE(rig.ui.timerRunning);
    // A failed link has to leave the device closed, or a later transfer would find it still open.
    EXPECT_FALSE(rig.link.deviceOpen());
    EXPECT_EQ(rig.readPcFile("song.bin"), old);
    EXPECT_EQ(rig.pcFolderNames(), std::vector<std::string>{"song.bin"});
    // The PC folder did not change, so its list is not filled again.
    EXPECT_TRUE(rig.ui.eventsStartingWith("pc list refill").empty());
}

TEST(Upload, UnsafePlayerNamesAreRefusedForThatFileOnly) {
    // The explicit length 5 keeps the zero byte and the x after it; built from the literal alone,
    // the string would end at "nul".
    const std::string names[] = {"../escape.bin",         "..", ".", "sub/dir.bin", "back\\slash.bin", "",
                                 std::string("nul\0x", 5)};
    for (const std::string& unsafe : names) {
        SCOPED_TRACE(unsafe);
        TransferRig rig(true);
        const Bytes good = patternBytes(300, 32);
        rig.seedPlayer({{"evil.bin", patternBytes(300, 33)}, {"good.bin", good}});
        // The display names come from the window's list: one of them says something else.
        rig.ui.rows[0][0] = unsafe;
        rig.ui.selectedRows = {0, 1};
        // Called directly with row numbers, because rig.upload() would choose the rows by name.
        // One refused file makes the whole call return 0, even though good.bin arrives.
        EXPECT_EQ(transfers::B_Upload(rig.frame), 0);
        EXPECT_EQ(rig.pcFolderNames(), std::vector<std::string>{"good.bin"});
        EXPECT_EQ(rig.readPcFile("good.bin"), good);
        // "../escape.bin" joined to the PC folder would land in its parent, so that is where a
        // stray file is looked for.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(rig.pc.path()).parent_path() / "escape.bin"));
        EXPECT_EQ(rig.countSinceMark("write 1024"), 1);  // only the good file was asked for
        // The refused row comes first in the selection, so its message is the first box.
        EXPECT_EQ(rig.ui.boxTexts().front(), transfers::unsafeNameText(unsafe, rig.frame.languageId()));
        EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Failed");
    }
}

TEST(Upload, TargetThatCannotBeWrittenIsDrainedAndReportedFailed) {
    struct Case {
        const char* label;
        bool folderMissing;
        const char* cause;  // in the system's words
    };
    // The two causes block different things: a missing folder stops both files, while a directory
    // under the name blocked.bin stops that file alone.
    for (const Case c : {Case{"folder gone", true, "No such file or directory"},
                         Case{"a folder holds the name", false, "Is a directory"}}) {
        SCOPED_TRACE(c.label);
        TransferRig rig(true);
        const Bytes second = patternBytes(5000, 35);
        rig.seedPlayer({{"blocked.bin", patternBytes(20000, 34)}, {"second.bin", second}});
        // The path is changed after seedPlayer(), which would otherwise set it back to the PC
        // folder.
        if (c.folderMissing)
            rig.ui.pcFolderPath = rig.pc.path() + "/missing/";
        else
            std::filesystem::create_directory(rig.pc.file("blocked.bin"));
        // Has a Yes ready in case the directory of the same name counts as an existing file.
        rig.ui.answers = {MessageAnswer::Yes};
        EXPECT_EQ(rig.upload({"blocked.bin", "second.bin"}), 0);
        // The first exchange ran to its end, so the second file came through whole.
        EXPECT_EQ(rig.requestRuns(),
                  concat({"open", "start", "ext", "write 1024", "start", "read 64", "read 4096 x4", "read 64 x256",
                          "end", "start", "ext", "write 1024", "start", "read 64 x257", "end", "close"},
                         concat(closedListing(2), closedListing(2))));
        std::vector<std::string> errors;
        // Other kinds of box may appear as well, so the errors are compared by themselves.
        for (const auto& b : rig.ui.boxes)
            if (b.icon == MessageIcon::Error)
                errors.push_back(b.text);
        const int language = rig.frame.languageId();
        const std::string failText = transfers::pcWriteFailText("blocked.bin", c.cause, language);
        EXPECT_EQ(errors, c.folderMissing ? (std::vector<std::string>{
                                                failText, transfers::pcWriteFailText("second.bin", c.cause, language)})
                                          : std::vector<std::string>{failText});
        EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Failed");
        if (!c.folderMissing) {
            EXPECT_EQ(rig.readPcFile("second.bin"), second);
            EXPECT_EQ(rig.pcFolderNames(), (std::vector<std::string>{"blocked.bin", "second.bin"}));
            // The directory must survive the failed write and not be replaced by a file.
            EXPECT_TRUE(std::filesystem::is_directory(rig.pc.file("blocked.bin")));
        }
    }
}

TEST(Upload, RepliesThatCannotBeReadTakeTheFailureExitVisibly) {
    struct Case {
        const char* label;
        playersim::CorruptionKind kind;
        std::uint32_t value;
    };
    // The cluster size is 512 shifted left by the exponent: 0 gives 512, 8 gives 131072, and 23
    // gives 2 to the power 32, which becomes 0 in 32 bits. A size of 0 would be a division by zero
    // in any count of clusters.
    const Case cases[] = {
        {"n = 63", playersim::CorruptionKind::ReadLengthByte, 63},
        {"n = 2", playersim::CorruptionKind::ReadLengthByte, 2},
        {"cluster of 512 bytes", playersim::CorruptionKind::ClusterExponent, 0},
        {"cluster of 128 KiB", playersim::CorruptionKind::ClusterExponent, 8},
        {"cluster of 0 in 32 bits", playersim::CorruptionKind::ClusterExponent, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TransferRig rig(true);
        rig.seedPlayer({{"a.bin", patternBytes(20000, 36)}});
        rig.writePcFile("a.bin", Bytes{5});
        // Armed after seeding, so that the seeding's own replies do not use it up.
        rig.player().corruptNextReply({c.kind, c.value});
        EXPECT_EQ(rig.upload({"a.bin"}), 0);
        EXPECT_EQ(rig.ui.boxTexts().back(), transfers::playerReplyFailText("a.bin", rig.frame.languageId()));
        EXPECT_EQ(rig.ui.boxes.back().icon, MessageIcon::Error);
        EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Failed");
        EXPECT_EQ(rig.readPcFile("a.bin"), Bytes{5});
        EXPECT_EQ(rig.pcFolderNames(), std::vector<std::string>{"a.bin"});
        EXPECT_FALSE(rig.link.deviceOpen());
        // The bad reply must be noticed before any data is asked for. A normal upload of these
        // 20000 bytes would make four such reads.
        EXPECT_EQ(rig.countSinceMark("read 4096"), 0);
    }
}

// A data reply shorter than asked never leaves zeros in the file: a short read of the file's
// own bytes takes the failure exit and the PC's file stays as it was; a reply short only in
// the cluster's fill after the file's last byte is harmless, as those bytes are not used.
TEST(Upload, ADataReplyShorterThanAskedFailsTheFileUnlessOnlyTheFillIsShort) {
    struct Case {
        const char* label;
        std::size_t fileBytes;
        std::uint32_t missing;
        bool harmless;
    };
    // The size decides which read is the first one for data. 200000 bytes begin with whole
    // clusters in 4096-byte reads; 1000 bytes fit in no whole cluster and begin with a 64-byte
    // piece of the file; an empty file still gets one cluster, all of it fill.
    const Case cases[] = {
        {"a whole-cluster read 2048 bytes short", 200000, 2048, false},
        {"a whole-cluster read 1 byte short", 200000, 1, false},
        {"a tail piece of file bytes 1 byte short", 1000, 1, false},
        {"an empty file, whose reads are all fill", 0, 2048, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TransferRig rig(true);
        const Bytes content = patternBytes(c.fileBytes, 37);
        // Put on the memory directly: a download would not send an empty file.
        rig.putOnPlayer(playersim::Memory::Internal, "A       BIN", u"a.bin", content);
        // The file was put there behind the window's back, so the list is read again; otherwise
        // upload() would have no row of that name to select.
        static_cast<void>(rig.list());
        rig.writePcFile("a.bin", Bytes{5});
        rig.player().corruptNextReply({playersim::CorruptionKind::ShortData, c.missing});
        if (c.harmless) {
            EXPECT_EQ(rig.upload({"a.bin"}), 1);
            EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Completed");
            // The single old byte must be gone: an empty file is a real result and replaces what
            // was there.
            EXPECT_EQ(rig.readPcFile("a.bin"), content);
        } else {
            EXPECT_EQ(rig.upload({"a.bin"}), 0);
            EXPECT_EQ(rig.ui.boxTexts().back(), transfers::playerReplyFailText("a.bin", rig.frame.languageId()));
            EXPECT_EQ(rig.ui.status(playerfiles::PaneState), "Failed");
            EXPECT_EQ(rig.readPcFile("a.bin"), Bytes{5});
            EXPECT_FALSE(rig.link.deviceOpen());
        }
        EXPECT_EQ(rig.pcFolderNames(), std::vector<std::string>{"a.bin"});  // no temporary file left
    }
}
