// SPDX-License-Identifier: GPL-3.0-or-later
// Faults on demand: a pulled cable, the card taken out, stalls, failures of the n-th
// request and damaged replies.

#include "SimFixture.h"

#include "link/CommandPackets.h"
#include "link/Identify.h"
#include "playersim/firmware/ControlRequests.h"

using namespace simtest;

// Provokes faults in the simulated player and checks that the link reports them and that a later
// exchange works again. A test arms a fault, or changes the cable or card, through player(), then
// runs an exchange by a helper, or by single requests where the fault must fall in the middle. An
// armed fault hits one request or reply and is then spent, so it is armed just before the exchange
// it is meant for. B_Invoke often serves as the probe: 3 with the card in, 1 with it out, 0xFF
// when the exchange fails.
class Faults : public SimFixture {};

TEST_F(Faults, APulledCableFailsOpensAndRequestsUntilPluggedBack) {
    ASSERT_TRUE(link->B_StartCmd());
    // Opened straight from the channel, beside the link's own handle, so closing the link below
    // does not close this one.
    auto earlier = sim->channel().open();
    ASSERT_TRUE(earlier);

    player().pullCable();
    EXPECT_FALSE(link->B_EndCmd());
    EXPECT_EQ(pollArms, 1);
    link->CloseDevice();
    EXPECT_FALSE(link->OpenDevice());
    EXPECT_EQ(playerlink::B_Invoke(*link), 0xFF);

    player().plugCable();
    EXPECT_EQ(playerlink::B_Invoke(*link), 3);
    EXPECT_TRUE(listMemory(*link, Memory::Internal).ok);
    // A handle opened before the pull stays dead, as a real one does.
    std::uint8_t zeros[8] = {}, out[1] = {};
    EXPECT_FALSE(earlier->control(playersim::StartCmd, zeros, 8, out, 1, 10000));
}

TEST_F(Faults, TakingTheCardOutAndBackKeepsItsFiles) {
    send(Memory::Card, "on the card.mp3", patternBytes(1000));
    player().ejectCard();
    EXPECT_EQ(playerlink::B_Invoke(*link), 1);
    EXPECT_FALSE(listMemory(*link, Memory::Card).ok);
    player().insertCard();
    EXPECT_EQ(playerlink::B_Invoke(*link), 3);
    const Listing l = listMemory(*link, Memory::Card);
    ASSERT_EQ(l.records.size(), 1u);
}

TEST_F(Faults, TakingTheCardOutDuringAWriteLeavesNoFile) {
    selectMemory(*link, Memory::Card);
    // The exchange is spelled out request by request because the card has to go between two data
    // writes; sendFile would run it to the end.
    const auto command = writeFileCommand(Memory::Card, NewFile{"interrupted.mp3"}, 100000);
    Reply reply{};
    ASSERT_TRUE(link->B_StartCmd() && link->B_ExtCmd(0));
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(link->B_WriteBulk(command.data() + 64 * i, 64));
    ASSERT_TRUE(link->B_ReadBulk(reply.data(), 64) && link->B_OutCmd());
    const auto writes = dataWrites(Memory::Card, patternBytes(100000), 32768);
    // 40 writes of 1152 bytes make 46080, less than half of the 100000 announced, so the file is
    // incomplete when the card goes.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(link->B_WriteBulk(writes[static_cast<std::size_t>(i)].data(), 1152));
    player().ejectCard();
    EXPECT_FALSE(link->B_WriteBulk(writes[40].data(), 1152));
    link->CloseDevice();
    player().insertCard();
    EXPECT_TRUE(listMemory(*link, Memory::Card).records.empty());
    const FsckReport fsck = fsckImage(image(Memory::Card));
    EXPECT_TRUE(fsck.clean) << fsck.output;
    // Besides the missing directory entry, no cluster may stay in use for the data that had
    // already arrived.
    EXPECT_EQ(fsck.usedClusters, 0u);
}

TEST_F(Faults, AStalledRequestFailsAfterExactlyItsTimeOut) {
    const auto identify = playerlink::buildIdentify();
    Reply reply{};
    struct Case {
        const char* what;
        Memory memory;
        std::function<int()> request;
        std::uint32_t timeoutMs;
    };
    // The limit depends on the kind of request and, for bulk writes, on the memory: 5000 ms
    // internal, 20000 ms on the card. The lambdas refer to `identify` and `reply`, so these must
    // outlive the table.
    const std::vector<Case> cases = {
        {"control request", Memory::Internal, [&] { return link->B_StartCmd(); }, 10000},
        {"internal write", Memory::Internal, [&] { return link->B_WriteBulk(identify.data(), 64); }, 5000},
        {"card write", Memory::Card, [&] { return link->B_WriteBulk(identify.data(), 64); }, 20000},
        {"card read", Memory::Card, [&] { return link->B_ReadBulk(reply.data(), 64); }, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selectMemory(*link, c.memory);
        ASSERT_TRUE(link->OpenDevice());
        // Armed after selecting and opening, so that the timed call is the next request.
        player().stallNextRequest();
        const std::uint32_t before = clock.tickCount();
        EXPECT_EQ(c.request(), 0);
        // Equality to the millisecond needs a clock that moves only by a request's wait. The
        // unsigned difference also holds if the tick count wraps.
        EXPECT_EQ(clock.tickCount() - before, c.timeoutMs);
        link->CloseDevice();
        // Only that request: the next identify is answered at once.
        const std::uint32_t after = clock.tickCount();
        EXPECT_EQ(playerlink::B_Invoke(*link), 3);
        EXPECT_EQ(clock.tickCount(), after);
    }
}

TEST_F(Faults, TheNthRequestFails) {
    // An identify is start, write, read, end: request 3 is its read.
    player().failNthRequest(3);
    EXPECT_EQ(playerlink::B_Invoke(*link), 0xFF);
    EXPECT_TRUE(player().logContains("read failed as asked"));
    EXPECT_EQ(playerlink::B_Invoke(*link), 3);
    // Counting starts at this call: the first identify uses requests 1 to 4, the second one's
    // start is 5 and its write 6.
    player().failNthRequest(6);  // the second identify's write
    EXPECT_EQ(playerlink::B_Invoke(*link), 3);
    EXPECT_EQ(playerlink::B_Invoke(*link), 0xFF);
    EXPECT_EQ(playerlink::B_Invoke(*link), 3);
}

TEST_F(Faults, AWrongVAnnouncesARecordThatNeverComes) {
    send(Memory::Internal, "only.mp3", patternBytes(10));
    player().corruptNextReply({playersim::CorruptionKind::DirectoryCount, std::nullopt});
    const Listing damaged = listMemory(*link, Memory::Internal);
    // v is 8 plus 32 per record, so one file should give 40; 72 announces two. The real record
    // still arrives, and the listing then fails for want of the second.
    EXPECT_EQ(damaged.v, 8u + 2 * 32);
    EXPECT_FALSE(damaged.ok);
    EXPECT_EQ(damaged.records.size(), 1u);

    player().corruptNextReply({playersim::CorruptionKind::DirectoryCount, 0});
    const Listing zero = listMemory(*link, Memory::Internal);
    EXPECT_EQ(zero.v, 0u);
    EXPECT_TRUE(zero.ok);  // no records announced: the listing ends after Finish
    EXPECT_TRUE(zero.records.empty());

    EXPECT_EQ(listMemory(*link, Memory::Internal).records.size(), 1u);
}

TEST_F(Faults, MoreThan255RecordsAreDeliveredWhenAnnounced) {
    send(Memory::Internal, "real.mp3", patternBytes(10));
    player().corruptNextReply({playersim::CorruptionKind::ManyRecords, std::nullopt});
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.v, 8u + 300 * 32);
    ASSERT_EQ(l.records.size(), 300u);
    // The real file comes first; its eight characters and the ending zero unit make 9. The added
    // records exist only in the reply, which is why the image is still clean.
    EXPECT_EQ(entryName(l.records[0]).longName.size(), 9u);
    EXPECT_EQ(entryName(l.records[299]).shortText, "X0000300.BIN");
    EXPECT_TRUE(fsckImage(image(Memory::Internal)).clean);
}

TEST_F(Faults, AClusterExponentOf0IsGivenAndTheDataMustFollowIt) {
    // A Write file reply with k = 0: 512-byte clusters, which a 20000-byte file cannot
    // fill in 4096-byte blocks; the player refuses the data that do not fit.
    player().corruptNextReply({playersim::CorruptionKind::ClusterExponent, std::nullopt});
    Reply reply{};
    EXPECT_FALSE(sendFile(*link, Memory::Internal, NewFile{"k0.mp3"}, patternBytes(20000), &reply));
    EXPECT_EQ(reply[9], 0);
    EXPECT_TRUE(player().logContains("never arrived"));
    EXPECT_TRUE(listMemory(*link, Memory::Internal).records.empty());

    // A Read file reply with k = 0.
    send(Memory::Internal, "k0 read.mp3", patternBytes(20000));
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 1u);
    // Armed after the listing, so that the damage falls on the Read file reply.
    player().corruptNextReply({playersim::CorruptionKind::ClusterExponent, std::nullopt});
    const Upload u = readWholeFile(*link, Memory::Internal, entryName(l.records[0]));
    EXPECT_EQ(u.reply[10], 0);
    // Here the exponent is byte 10, not byte 9 as in the Write file reply. Byte 9 is the low byte
    // of the size and stays right: 20000 is 0x4E20, so 0x20.
    EXPECT_EQ(u.reply[9], 20000 & 0xFF);
}

TEST_F(Faults, AReadFileReplyWithNOutsideItsRange) {
    send(Memory::Internal, "n.mp3", patternBytes(100));
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 1u);
    for (std::uint32_t n : {63u, 2u}) {
        player().corruptNextReply({playersim::CorruptionKind::ReadLengthByte, n});
        const Upload u = readWholeFile(*link, Memory::Internal, entryName(l.records[0]));
        EXPECT_EQ(u.reply[2], n);
        EXPECT_FALSE(u.ok);
    }
    // The same record reads well once the damaged replies are spent, so neither bad length left
    // the player or the link in a wrong state.
    EXPECT_TRUE(readWholeFile(*link, Memory::Internal, entryName(l.records[0])).ok);
}

TEST_F(Faults, ClosingTheHandleInTheMiddleOfAReadStartsTheNextOpenClean) {
    send(Memory::Internal, "long read.mp3", patternBytes(100000));
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 1u);
    const auto command = playerlink::buildReadFile(link->f_internal, entryName(l.records[0]).shortText,
                                                   entryName(l.records[0]).longName);
    Reply reply{};
    Bytes block(4096);
    // Only one 4096-byte block of the 100000 bytes is taken, so the read is far from done when the
    // handle closes. A second B_StartCmd stands between the command and its reply.
    ASSERT_TRUE(link->B_StartCmd() && link->B_ExtCmd(0) && link->B_WriteBulk(command.data(), 1024) &&
                link->B_StartCmd() && link->B_ReadBulk(reply.data(), 64) && link->B_ReadBulk(block.data(), 4096));
    link->CloseDevice();  // the upload's cancel
    EXPECT_TRUE(player().logContains("read abandoned"));
    EXPECT_EQ(listMemory(*link, Memory::Internal).records.size(), 1u);
}
