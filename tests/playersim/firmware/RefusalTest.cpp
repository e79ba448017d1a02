// SPDX-License-Identifier: GPL-3.0-or-later
// What the player refuses: damaged or misshapen data, malformed commands, exchanges out
// of order, names it cannot store, a full memory. Each refusal fails the request, says
// why in the log, and leaves the memory as it was.

#include "SimFixture.h"

#include "link/CommandPackets.h"
#include "link/Identify.h"

using namespace simtest;

// Shared steps for provoking a refusal and checking what it leaves behind. After openWrite the
// device is still open and the player is waiting for data, so the test sends its own writes and
// must end the command and close the device itself. expectUntouched fits only a memory that held
// no file before.
class Refusals : public SimFixture {
protected:
    // Starts a Write file exchange up to OutCmd; the cluster size from the reply.
    bool openWrite(Memory memory, const NewFile& file, std::uint32_t size, std::uint32_t* cluster = nullptr) {
        selectMemory(*link, memory);
        const auto command = writeFileCommand(memory, file, size);
        Reply reply{};
        bool ok = link->B_StartCmd() && link->B_ExtCmd(0);
        for (int i = 0; ok && i < 16; ++i)
            ok = link->B_WriteBulk(command.data() + 64 * i, 64);
        ok = ok && link->B_ReadBulk(reply.data(), 64) && link->B_OutCmd();
        // Set even when the exchange failed. A zero reply then gives 512, so check the result
        // before using the size.
        if (cluster)
            *cluster = 512u << reply[9];
        return ok;
    }

    // The memory holds no file, its image is clean, and all of it is free.
    void expectUntouched(Memory memory) {
        const Listing l = listMemory(*link, memory);
        // A fatal failure leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(l.ok);
        EXPECT_TRUE(l.records.empty());
        EXPECT_EQ(l.free, l.total);
        const FsckReport fsck = fsckImage(image(memory));
        EXPECT_TRUE(fsck.clean) << fsck.output;
        // Shows that no cluster stays allocated for the refused file, even if data had already
        // been sent for it.
        EXPECT_EQ(fsck.usedClusters, 0u);
        EXPECT_TRUE(mdirNames(image(memory)).empty());
    }

    // A fresh exchange works again after a refusal.
    void expectRecovered() { EXPECT_EQ(playerlink::B_Invoke(*link), 3); }
};

// Sends a correct command and correct data up to the damaged write, so that the failure can come
// only from the one changed byte.
TEST_F(Refusals, ADamagedCardSectorRecordIsRefused) {
    struct Case {
        const char* what;
        std::size_t write;  // index among the data writes of a 40000-byte file
        std::size_t byte;
        std::uint8_t flip;
        const char* reason;
    };
    // 40000 bytes: 32 pairs, then 15 tail records, then 49 zero sectors.
    const std::vector<Case> cases = {
        {"data bit of a pair's first record", 3, 100, 0x01, "CRC"},
        {"CRC byte of a pair's second record", 31, 576 + 513, 0x80, "CRC"},
        {"data bit of a tail record", 33, 7, 0x10, "CRC"},
        {"zero byte after a tail record's CRC", 40, 530, 0x01, "after its CRC"},
    };
    const Bytes data = patternBytes(40000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().clearLog();
        std::uint32_t cluster = 0;
        ASSERT_TRUE(openWrite(Memory::Card, NewFile{"crc.mp3"}, 40000, &cluster));
        std::vector<Bytes> writes = dataWrites(Memory::Card, data, cluster);
        // XOR with a nonzero mask always changes the byte, whatever the pattern data holds there.
        writes[c.write][c.byte] ^= c.flip;
        for (std::size_t i = 0; i < c.write; ++i)
            ASSERT_TRUE(link->B_WriteBulk(writes[i].data(), static_cast<unsigned>(writes[i].size())));
        EXPECT_FALSE(link->B_WriteBulk(writes[c.write].data(), static_cast<unsigned>(writes[c.write].size())));
        EXPECT_TRUE(player().logContains(c.reason));
        // EndCmd must still work after the refusal, so that the program can finish the command in
        // the normal way.
        EXPECT_TRUE(link->B_EndCmd());
        link->CloseDevice();
        expectUntouched(Memory::Card);
    }
}

// Each case has one write of the wrong length or one write too many. The command and all writes
// before it are correct, so the refusal must come exactly at that write.
TEST_F(Refusals, DataInTheWrongFormIsRefused) {
    struct Case {
        const char* what;
        Memory memory;
        std::size_t size;
        std::size_t replace;  // data write to replace ...
        std::size_t length;   // ... by one of this many bytes; 0: add a write after the last
    };
    // The internal indexes rely on clusters of 4K to 16K: 20000 bytes then start with 4 blocks,
    // and write 4 is the first tail piece. On the card, 40000 bytes make pairs at 0 to 31, tail
    // records at 32 to 46 and zero sectors from 47, whatever the cluster size.
    const std::vector<Case> cases = {
        {"64-byte piece where a block is due", Memory::Internal, 20000, 0, 64},
        {"block where a tail piece is due", Memory::Internal, 20000, 4, 4096},
        {"a write after the last cluster's fill", Memory::Internal, 20000, 0, 0},
        {"block on the card", Memory::Card, 40000, 0, 4096},
        {"pair where a tail record is due", Memory::Card, 40000, 32, 1152},
        {"record where a zero sector is due", Memory::Card, 40000, 47, 576},
        {"a write after the card unit", Memory::Card, 40000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().clearLog();
        std::uint32_t cluster = 0;
        ASSERT_TRUE(openWrite(c.memory, NewFile{"form.mp3"}, static_cast<std::uint32_t>(c.size), &cluster));
        std::vector<Bytes> writes = dataWrites(c.memory, patternBytes(c.size), cluster);
        std::size_t last = c.replace;
        if (c.length == 0) {
            // The extra write has the same form as the internal memory's fill pieces, so there
            // only its position is wrong.
            writes.emplace_back(64, 0);
            last = writes.size() - 1;
        } else {
            // Zeros are enough here, since the case is about the length. The writes after this one
            // are not sent.
            writes[c.replace].assign(c.length, 0);
        }
        for (std::size_t i = 0; i < last; ++i)
            ASSERT_TRUE(link->B_WriteBulk(writes[i].data(), static_cast<unsigned>(writes[i].size())));
        EXPECT_FALSE(link->B_WriteBulk(writes[last].data(), static_cast<unsigned>(writes[last].size())));
        EXPECT_TRUE(player().logContains("refused"));
        static_cast<void>(link->B_EndCmd());  // only tidies up: the refusal above is what is checked
        link->CloseDevice();
        expectUntouched(c.memory);
    }
}

// Walks one exchange up to a different point in each round. The memory must be empty after each,
// which also gives the next round its clean start.
TEST_F(Refusals, AnInterruptedWriteLeavesNoFile) {
    // The two halfway stops come in the middle of the data. CloseBeforeEnd sends all of it but no
    // EndCmd, so complete data alone must not create the file. The last two stop before the reply
    // is read and before OutCmd.
    enum Stop { EndHalfway, CloseHalfway, CloseBeforeEnd, EndBeforeReply, EndBeforeOut };
    for (Stop stop : {EndHalfway, CloseHalfway, CloseBeforeEnd, EndBeforeReply, EndBeforeOut}) {
        SCOPED_TRACE(stop);
        selectMemory(*link, Memory::Internal);
        const Bytes data = patternBytes(100000);
        const auto command = writeFileCommand(Memory::Internal, NewFile{"cut.mp3"}, 100000);
        ASSERT_TRUE(link->B_StartCmd() && link->B_ExtCmd(0));
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(link->B_WriteBulk(command.data() + 64 * i, 64));
        Reply reply{};
        if (stop == EndBeforeReply) {
            EXPECT_TRUE(link->B_EndCmd());
        } else {
            ASSERT_TRUE(link->B_ReadBulk(reply.data(), 64));
            if (stop == EndBeforeOut) {
                EXPECT_TRUE(link->B_EndCmd());
            } else {
                ASSERT_TRUE(link->B_OutCmd());
                const auto writes = dataWrites(Memory::Internal, data, 512u << reply[9]);
                // All writes for CloseBeforeEnd, half of them for the two halfway stops.
                const std::size_t count = stop == CloseBeforeEnd ? writes.size() : writes.size() / 2;
                for (std::size_t i = 0; i < count; ++i) {
                    ASSERT_TRUE(link->B_WriteBulk(writes[i].data(), static_cast<unsigned>(writes[i].size())));
                }
                if (stop == EndHalfway) {
                    EXPECT_TRUE(link->B_EndCmd());  // the program's cancel ends the command
                }
            }
        }
        // For CloseHalfway and CloseBeforeEnd this close is itself the interruption; in the other
        // rounds EndCmd came first.
        link->CloseDevice();
        EXPECT_TRUE(player().logContains("no file created"));
        expectUntouched(Memory::Internal);
    }
}

TEST_F(Refusals, AFullMemoryRefusesTheNextFileCleanly) {
    const Listing empty = listMemory(*link, Memory::Card);
    // A file exactly as large as the free space takes every cluster, so the listing must then show
    // 0 bytes free.
    send(Memory::Card, "fills everything.mp3", patternBytes(empty.free));
    const Listing full = listMemory(*link, Memory::Card);
    ASSERT_EQ(full.free, 0u);
    const FsckReport filled = fsckImage(image(Memory::Card));
    ASSERT_TRUE(filled.clean) << filled.output;
    EXPECT_EQ(filled.usedClusters, filled.totalClusters);

    player().clearLog();
    // One byte is enough, because even the smallest file with data needs a cluster of its own.
    EXPECT_FALSE(sendFile(*link, Memory::Card, NewFile{"one more.mp3"}, patternBytes(1)));
    EXPECT_TRUE(player().logContains("not enough free space"));
    const Listing after = listMemory(*link, Memory::Card);
    EXPECT_EQ(after.records.size(), 1u);
    const FsckReport fsck = fsckImage(image(Memory::Card));
    EXPECT_TRUE(fsck.clean) << fsck.output;
    // The file that filled the card must still be there, and no entry may be left for the refused
    // one.
    EXPECT_EQ(mdirNames(image(Memory::Card)), std::vector<std::string>{"fills everything.mp3"});
    expectRecovered();
}

// Changes one byte of a valid command in each case. The player judges the command only when it is
// complete, so even a wrong byte in the first piece is refused with the sixteenth.
TEST_F(Refusals, MalformedWriteFileCommandsAreRefusedAtTheirLastPiece) {
    struct Case {
        const char* what;
        // Offset in the 1024-byte command. The units of "A.mp3" end with a zero at 33 + 14, so an
        // 'x' there removes the name's end, while 33 + 16 is the first filler unit behind it. The
        // sequence byte should be 0x41, so 0x01 lacks the mark of the last part.
        std::size_t byte;
        std::uint8_t value;
        const char* reason;
    };
    // "A.mp3": one long-name entry at 33 to 64, '.' at 65.
    const std::vector<Case> cases = {
        {"constant byte 6", 6, 0x18, "byte 6"},
        {"constant byte 17", 17, 0x00, "byte 17"},
        {"long-name checksum", 33 + 13, 0x00, "checksum"},
        {"sequence byte", 33, 0x01, "byte 33"},
        {"long-name attribute", 33 + 11, 0x00, "byte 44"},
        {"unit after the name's end", 33 + 16, 'x', "byte 49"},
        {"terminator", 65, 0x00, "byte 65"},
        {"a byte after the terminator", 1000, 0x01, "byte 1000"},
        {"length byte", 2, 0x07, "length byte"},
        {"long-name byte count", 32, 0x21, "entry bytes"},
        {"no end of the long name", 33 + 14, 'x', "terminating zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().clearLog();
        selectMemory(*link, Memory::Internal);
        auto command = writeFileCommand(Memory::Internal, NewFile{"A.mp3"}, 10);
        command[c.byte] = c.value;
        ASSERT_TRUE(link->B_StartCmd() && link->B_ExtCmd(0));
        // These 15 pieces cover bytes 0 to 959 and must all be accepted; the piece at 960 is the
        // last.
        for (int i = 0; i < 15; ++i)
            ASSERT_TRUE(link->B_WriteBulk(command.data() + 64 * i, 64));
        EXPECT_FALSE(link->B_WriteBulk(command.data() + 960, 64));
        EXPECT_TRUE(player().logContains(c.reason)) << player().logLines().back();
        link->CloseDevice();
        expectRecovered();
    }
    // Checked once after all cases, since anything a refused command left behind would still show
    // here.
    expectUntouched(Memory::Internal);
}

TEST_F(Refusals, NamesThePlayerCannotStoreAreRefused) {
    send(Memory::Internal, "Taken.mp3", patternBytes(10));
    struct Case {
        std::string name;
        const char* reason;
    };
    // The first name differs from the stored one only in case, and '*' is not allowed in a FAT
    // name. The third has 244 + 4 = 248 units, one more than the 19 * 13 = 247 that a directory
    // record holds; the 243-letter name further down fits exactly.
    const std::vector<Case> cases = {
        {"TAKEN.MP3", "exists"},
        {"a*b.mp3", "cannot hold"},
        {std::string(244, 'n') + ".mp3", "longer than a directory record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player().clearLog();
        EXPECT_FALSE(sendFile(*link, Memory::Internal, NewFile{c.name}, patternBytes(10)));
        EXPECT_TRUE(player().logContains(c.reason)) << player().logLines().back();
    }
    // Only the file sent at the start may be listed, under its own spelling and not the refused
    // "TAKEN.MP3".
    EXPECT_EQ(mdirNames(image(Memory::Internal)), std::vector<std::string>{"Taken.mp3"});
    // The longest name a record carries is still taken.
    send(Memory::Internal, std::string(243, 'n') + ".mp3", patternBytes(10));
    EXPECT_TRUE(fsckImage(image(Memory::Internal)).clean);
}

// Each case runs a chain of link calls joined by &&, so the chain stops at the first refusal. The
// poll count and the log text together show that it was the intended step, refused for the
// intended reason.
TEST_F(Refusals, ExchangesOutOfOrderAreRefused) {
    const auto identify = playerlink::buildIdentify();
    const auto finish = playerlink::buildFinish();
    const auto directory = playerlink::buildDirectory(playerlink::InternalMemorySelected);
    const auto readFile = playerlink::buildReadFile(playerlink::InternalMemorySelected, "A       .MP3", {});
    const auto writeCommand = writeFileCommand(Memory::Internal, NewFile{"A.mp3"}, 10);
    Reply reply{};
    // A short alias for the steps below. They capture it, the packets and the reply by reference,
    // so all of these must outlive the cases.
    playerlink::PlayerLink& l = *link;
    struct Case {
        const char* what;
        std::function<bool()> steps;  // every step but the last succeeds; the last is refused
        const char* reason;
    };
    // The first case opens the device itself, because it leaves out the StartCmd with which all
    // the others begin.
    const std::vector<Case> cases = {
        {"a command before StartCmd", [&] { return l.OpenDevice() && l.B_WriteBulk(identify.data(), 64); },
         "no StartCmd"},
        {"Finish with nothing before it", [&] { return l.B_StartCmd() && l.B_WriteBulk(finish.data(), 64); },
         "Finish without"},
        {"InCmd after an Identify reply",
         [&] {
             return l.B_StartCmd() && l.B_WriteBulk(identify.data(), 64) && l.B_ReadBulk(reply.data(), 64) &&
                    l.B_InCmd();
         },
         "InCmd"},
        {"a reply read as 640 bytes",
         [&] {
             Bytes big(640);
             return l.B_StartCmd() && l.B_WriteBulk(directory.data(), 64) && l.B_ReadBulk(big.data(), 640);
         },
         "expected 64"},
        {"a second command before the reply",
         [&] { return l.B_StartCmd() && l.B_WriteBulk(identify.data(), 64) && l.B_WriteBulk(identify.data(), 64); },
         "before the reply"},
        {"Read file without ExtCmd", [&] { return l.B_StartCmd() && l.B_WriteBulk(readFile.data(), 1024); },
         "without ExtCmd"},
        {"Write file as one write of 1024",
         [&] { return l.B_StartCmd() && l.B_ExtCmd(0) && l.B_WriteBulk(writeCommand.data(), 1024); }, "16 pieces"},
        {"data before OutCmd",
         [&] {
             // The command is complete and its reply has been read. A 10-byte file begins with a
             // 64-byte tail piece, so this write would be due if OutCmd had come first.
             bool ok = l.B_StartCmd() && l.B_ExtCmd(0);
             for (int i = 0; ok && i < 16; ++i)
                 ok = l.B_WriteBulk(writeCommand.data() + 64 * i, 64);
             Bytes piece(64, 0);
             return ok && l.B_ReadBulk(reply.data(), 64) && l.B_WriteBulk(piece.data(), 64);
         },
         "before OutCmd"},
        {"OutCmd after a Directory reply",
         [&] {
             return l.B_StartCmd() && l.B_WriteBulk(directory.data(), 64) && l.B_ReadBulk(reply.data(), 64) &&
                    l.B_OutCmd();
         },
         "OutCmd"},
        {"a read with nothing to deliver", [&] { return l.B_StartCmd() && l.B_ReadBulk(reply.data(), 64); },
         "nothing to deliver"},
        {"ExtCmd after a command",
         [&] { return l.B_StartCmd() && l.B_WriteBulk(identify.data(), 64) && l.B_ExtCmd(0); }, "ExtCmd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().clearLog();
        // Set back for each case, because the count below must cover this case's steps alone.
        pollArms = 0;
        EXPECT_FALSE(c.steps());
        EXPECT_EQ(pollArms, 1);  // only the last step failed
        // The log may be empty when the check fails, and back() must not be called on an empty
        // list.
        EXPECT_TRUE(player().logContains(c.reason)) << (player().logLines().empty() ? "" : player().logLines().back());
        link->CloseDevice();
        expectRecovered();
    }
}

TEST_F(Refusals, EraseOrReadOfAMissingFileIsRefused) {
    // The 12-character short name with its padding and no long name, in the form entryName gives
    // for a record without one.
    const EntryName missing{"NOFILE  .MP3", {}};
    EXPECT_FALSE(eraseFile(*link, Memory::Internal, missing));
    // Looked up before the read is tried, so the message must come from the erase.
    EXPECT_TRUE(player().logContains("no file NOFILE  .MP3"));
    EXPECT_FALSE(readWholeFile(*link, Memory::Internal, missing).ok);
    // Comes last because the card stays out from here on; the steps above need only the internal
    // memory.
    player().ejectCard();
    EXPECT_FALSE(listMemory(*link, Memory::Card).ok);
    EXPECT_TRUE(player().logContains("no card is inserted"));
}

// Fills the internal memory to its limit with one-byte files, so that the file count and not the
// space is what refuses the next one.
TEST_F(Refusals, AMemoryTakesNoMoreFilesThanAListingCarries) {
    for (int i = 0; i < 255; ++i)
        send(Memory::Internal, "f" + std::to_string(i) + ".mp3", patternBytes(1, static_cast<unsigned>(i)));
    player().clearLog();
    EXPECT_FALSE(sendFile(*link, Memory::Internal, NewFile{"one too many.mp3"}, patternBytes(1)));
    EXPECT_TRUE(player().logContains("already holds 255 files"));
    const Listing l = listMemory(*link, Memory::Internal);
    // 8 + 255 * 32 = 8168, which shows that the refused file was not counted. fsck.fat must find
    // the same 255 files below.
    EXPECT_EQ(l.v, 8u + 255 * 32);
    const FsckReport fsck = fsckImage(image(Memory::Internal));
    EXPECT_TRUE(fsck.clean) << fsck.output;
    EXPECT_EQ(fsck.files, 255u);
}
