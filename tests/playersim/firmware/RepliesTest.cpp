// SPDX-License-Identifier: GPL-3.0-or-later
// The 64-byte replies of every command, byte for byte.

#include "SimFixture.h"

#include "link/CommandPackets.h"
#include "link/Identify.h"

#include <filesystem>

using namespace simtest;

namespace {

// Drives the simulated player through the link and compares its replies whole, so a stray non-zero
// byte fails a test as surely as a wrong value. Expected replies start as zeros: replyWith sets
// the few bytes that matter, and bigEndianPair lays out the total and free figures. listMemory
// returns both the directory reply and the finish reply, which is why one listing serves several
// checks. Where fsck.fat is run for its cluster counts, the expected figures come from the image
// itself and not from the player.
Reply replyWith(std::initializer_list<std::pair<int, std::uint8_t>> bytes) {
    Reply r{};
    for (auto [at, value] : bytes)
        r[at] = value;
    return r;
}

// Puts the total in bytes 0 to 3 and the free figure in bytes 4 to 7, highest byte first. The
// casts keep just the low 32 bits of each, so both must stay below 4 GiB. A total of 70000
// (0x00011170) becomes 00 01 11 70.
Reply bigEndianPair(std::uint64_t total, std::uint64_t free) {
    Reply r{};
    for (int i = 0; i < 4; ++i) {
        r[i] = static_cast<std::uint8_t>(total >> (24 - 8 * i));
        r[4 + i] = static_cast<std::uint8_t>(free >> (24 - 8 * i));
    }
    return r;
}

}  // namespace

class Replies : public SimFixture {};

TEST_F(Replies, IdentifyGivesThePresenceMaskInByte4) {
    // With the card in, the mask is 3. Ejecting it clears bit 1 and leaves 1, and inserting it
    // again must bring the bit back without a restart.
    EXPECT_EQ(playerlink::B_Invoke(*link), 3);
    player().ejectCard();
    EXPECT_EQ(playerlink::B_Invoke(*link), 1);
    player().insertCard();
    EXPECT_EQ(playerlink::B_Invoke(*link), 3);

    // The whole reply: nothing but the mask.
    const auto packet = playerlink::buildIdentify();
    Reply reply{};
    // B_Invoke hands back just the mask, so the exchange is made by hand here to see the other
    // bytes. The && chain keeps the order and stops at the first step that fails.
    ASSERT_TRUE(link->B_StartCmd() && link->B_WriteBulk(packet.data(), 64) && link->B_ReadBulk(reply.data(), 64) &&
                link->B_EndCmd());
    EXPECT_EQ(reply, replyWith({{4, 3}}));
}

TEST_F(Replies, DirectoryAndFinishOfAnEmptyMemoryGiveVOf8AndTheVolumeFigures) {
    for (Memory m : {Memory::Internal, Memory::Card}) {
        SCOPED_TRACE(playersim::memoryName(m));
        const Listing l = listMemory(*link, m);
        ASSERT_TRUE(l.ok);
        // Byte 7 starts at 8 with no files; the test below adds 32 for each of its two files.
        EXPECT_EQ(l.directoryReply, replyWith({{7, 8}}));
        EXPECT_TRUE(l.records.empty());

        // The figures are the image's own, as fsck.fat counts its clusters.
        const FsckReport fsck = fsckImage(image(m));
        // Cluster counts from a damaged image would prove nothing, so a clean check comes before
        // they are used.
        ASSERT_TRUE(fsck.clean) << fsck.output;
        const std::uint64_t cluster = m == Memory::Internal ? 16384 : 32768;
        // Nothing is stored yet, so total and free are the same number.
        EXPECT_EQ(l.finishReply, bigEndianPair(fsck.totalClusters * cluster, fsck.totalClusters * cluster));
    }
}

TEST_F(Replies, FinishAfterFilesCountsTheirClustersAsUsed) {
    send(Memory::Internal, "one.mp3", patternBytes(20000));  // 2 clusters
    send(Memory::Internal, "two.mp3", patternBytes(16384));  // 1 cluster
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_TRUE(l.ok);
    // 8 + 2 * 32 = 72, which still fits in byte 7 alone.
    EXPECT_EQ(l.directoryReply, replyWith({{7, 8 + 2 * 32}}));
    const FsckReport fsck = fsckImage(image(Memory::Internal));
    ASSERT_TRUE(fsck.clean) << fsck.output;
    EXPECT_EQ(fsck.usedClusters, 3u);
    // Free space drops by whole clusters: 20000 + 16384 bytes of data take 3 * 16384 = 49152
    // bytes.
    EXPECT_EQ(l.finishReply, bigEndianPair(fsck.totalClusters * 16384, (fsck.totalClusters - 3) * 16384));
}

TEST_F(Replies, WriteFileReplyCarriesTheClusterExponentInByte9) {
    // The exponent counts 512-byte units: 512 << 5 is the internal memory's 16384-byte cluster,
    // 512 << 6 the card's 32768.
    for (auto [m, k] : {std::pair{Memory::Internal, 5}, std::pair{Memory::Card, 6}}) {
        Reply reply{};
        ASSERT_TRUE(sendFile(*link, m, NewFile{"k.mp3"}, patternBytes(100), &reply));
        EXPECT_EQ(reply, replyWith({{9, static_cast<std::uint8_t>(k)}}));
    }
}

TEST_F(Replies, ReadFileReplyGivesNThenTheSizeAndClusterExponentWhereNPoints) {
    // The size's three non-zero bytes all differ, so swapped bytes would show. Its top byte is
    // zero and is left out of the expected list.
    send(Memory::Card, "big.wma", patternBytes(70000));
    const Listing l = listMemory(*link, Memory::Card);
    ASSERT_EQ(l.records.size(), 1u);
    const Upload u = readWholeFile(*link, Memory::Card, entryName(l.records[0]));
    ASSERT_TRUE(u.ok);
    // n = 9: size at bytes 6 to 9 (70000 = 0x00011170), cluster exponent at 10.
    EXPECT_EQ(u.reply, replyWith({{2, 9}, {7, 0x01}, {8, 0x11}, {9, 0x70}, {10, 6}}));
}

TEST_F(Replies, EraseAndFormatRepliesAreZeroAndTheirFinishGivesTheNewFigures) {
    send(Memory::Internal, "gone.mp3", patternBytes(40000));
    const Listing before = listMemory(*link, Memory::Internal);
    ASSERT_EQ(before.records.size(), 1u);

    Reply finish{};
    ASSERT_TRUE(eraseFile(*link, Memory::Internal, entryName(before.records[0]), &finish));
    // The erased file was the only one, so free is back to the total, which files never change.
    EXPECT_EQ(finish, bigEndianPair(before.total, before.total));

    // Without a file here the memory would already be all free, and the format's finish figures
    // would prove nothing.
    send(Memory::Internal, "again.mp3", patternBytes(40000));
    Reply formatReply{}, formatFinish{};
    ASSERT_TRUE(formatMemory(*link, Memory::Internal, &formatReply, &formatFinish));
    EXPECT_EQ(formatReply, Reply{});
    EXPECT_EQ(formatFinish, bigEndianPair(before.total, before.total));
}

TEST_F(Replies, DefaultMemoriesReportTheirRealSizes) {
    stopPlayer();
    // SetUp has already made small images in this folder. They have to go, once the player has
    // closed them, for the start below to make images of the default sizes.
    std::filesystem::remove(dir.file("internal.img"));
    std::filesystem::remove(dir.file("card.img"));
    start(playersim::PlayerOptions{});
    const Listing internal = listMemory(*link, Memory::Internal);
    const Listing card = listMemory(*link, Memory::Card);
    ASSERT_TRUE(internal.ok && card.ok);
    // 128 MiB and 64 MiB images hold a little less than their size in data clusters;
    // the program's nominal sizes are 128 MiB (total above 100000000) and 64 MiB.
    EXPECT_EQ(internal.total, volume(Memory::Internal).totalBytes());
    EXPECT_GT(internal.total, 100000000u);
    EXPECT_LE(internal.total, 128u << 20);
    EXPECT_GT(card.total, 50000000u);
    EXPECT_LE(card.total, 64u << 20);
    EXPECT_EQ(volume(Memory::Internal).clusterBytes(), 16384u);
    EXPECT_EQ(volume(Memory::Card).clusterBytes(), 32768u);
    EXPECT_TRUE(fsckImage(image(Memory::Internal)).clean);
    EXPECT_TRUE(fsckImage(image(Memory::Card)).clean);
}
