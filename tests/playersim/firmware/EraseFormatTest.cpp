// SPDX-License-Identifier: GPL-3.0-or-later
// Erase by the names a listing gives, and format: the images stay clean and keep their
// size.

#include "SimFixture.h"

#include <filesystem>

using namespace simtest;

// Erases files and formats memories over the link, then judges the result from two sides: what a
// new listing reports, and what fsck, mdir and mcopy find in the image. An erase takes its name
// from a record of an earlier listing, so the erase tests list first and pick a record by its
// place. Clusters are 16384 bytes in the internal memory and 32768 on the card, and the expected
// numbers follow from that.
class EraseFormat : public SimFixture {};

TEST_F(EraseFormat, EraseRemovesExactlyTheNamedFile) {
    // Two long names with the same 8.3 form: the long name tells them apart.
    const std::vector<std::string> names = {"Morning Song.mp3", "Morning Songs.mp3", "third.wma"};
    for (const std::string& n : names)
        send(Memory::Card, n, patternBytes(50000));
    const Listing before = listMemory(*link, Memory::Card);
    ASSERT_EQ(before.records.size(), 3u);

    ASSERT_TRUE(eraseFile(*link, Memory::Card, entryName(before.records[1])));
    EXPECT_EQ(mdirNames(image(Memory::Card)), (std::vector<std::string>{"Morning Song.mp3", "third.wma"}));
    const Listing after = listMemory(*link, Memory::Card);
    EXPECT_EQ(after.records.size(), 2u);
    // 50000 bytes take two 32768-byte clusters, so erasing one file gives back 65536 bytes and the
    // two files left keep four clusters.
    EXPECT_EQ(after.free, before.free + 2 * 32768);
    const FsckReport fsck = fsckImage(image(Memory::Card));
    EXPECT_TRUE(fsck.clean) << fsck.output;
    EXPECT_EQ(fsck.usedClusters, 4u);
    EXPECT_EQ(mcopyOut(image(Memory::Card), "Morning Song.mp3"), patternBytes(50000));
}

TEST_F(EraseFormat, EraseOfAFileWithoutLongNameUsesTheShortName) {
    stopPlayer();
    ASSERT_TRUE(mcopyIn(dir.file("internal.img"), patternBytes(100), "KEEP.TXT"));
    ASSERT_TRUE(mcopyIn(dir.file("internal.img"), patternBytes(100), "DROP.TXT"));
    start(playersim::SimulatedPlayer::smallOptions());
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 2u);
    // Asserted before the erase because the record is picked by place: the test counts on records
    // coming in the order the files were copied in.
    ASSERT_EQ(entryName(l.records[1]).shortText, "DROP    .TXT");
    ASSERT_TRUE(eraseFile(*link, Memory::Internal, entryName(l.records[1])));
    EXPECT_EQ(mdirNames(image(Memory::Internal)), std::vector<std::string>{"KEEP.TXT"});
    EXPECT_TRUE(fsckImage(image(Memory::Internal)).clean);
}

TEST_F(EraseFormat, FormatLeavesAnEmptyCleanVolumeOfTheSameSize) {
    for (Memory m : {Memory::Internal, Memory::Card}) {
        SCOPED_TRACE(playersim::memoryName(m));
        for (int i = 0; i < 3; ++i)
            send(m, "file " + std::to_string(i) + ".mp3", patternBytes(30000));
        const auto imageSize = std::filesystem::file_size(image(m));
        const Listing before = listMemory(*link, m);
        ASSERT_EQ(before.records.size(), 3u);

        ASSERT_TRUE(formatMemory(*link, m));
        const Listing after = listMemory(*link, m);
        ASSERT_TRUE(after.ok);
        EXPECT_TRUE(after.records.empty());
        EXPECT_EQ(after.total, before.total);
        // Three files of 30000 bytes took six clusters in the internal memory or three on the
        // card; equality means that all of them came back.
        EXPECT_EQ(after.free, after.total);
        EXPECT_EQ(std::filesystem::file_size(image(m)), imageSize);
        EXPECT_EQ(volume(m).clusterBytes(), m == Memory::Internal ? 16384u : 32768u);
        const FsckReport fsck = fsckImage(image(m));
        EXPECT_TRUE(fsck.clean) << fsck.output;
        EXPECT_EQ(fsck.files, 0u);
        EXPECT_TRUE(mdirNames(image(m)).empty());
    }
}

TEST_F(EraseFormat, ImagesAreUsedAgainAsTheyWereLeft) {
    send(Memory::Internal, "kept across restarts.mp3", patternBytes(5000));
    // Other sizes asked for now do not change an image that exists.
    playersim::PlayerOptions other = playersim::SimulatedPlayer::smallOptions();
    // 16 MiB with 4096-byte clusters. Finding 16384 below shows that the cluster size came from
    // the existing image.
    other.internal = {16u << 20, 4096};
    start(other);
    EXPECT_EQ(volume(Memory::Internal).clusterBytes(), 16384u);
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 1u);
    const Upload u = readWholeFile(*link, Memory::Internal, entryName(l.records[0]));
    ASSERT_TRUE(u.ok);
    // Only the first 5000 bytes of the stream are compared, the length that was sent.
    EXPECT_EQ(Bytes(u.stream.begin(), u.stream.begin() + 5000), patternBytes(5000));
}
