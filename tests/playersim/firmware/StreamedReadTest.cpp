// SPDX-License-Identifier: GPL-3.0-or-later
// A Read file streams its file from the image while the exchange goes on. Another handle
// may erase that file, or format the memory, and write a new file into the clusters it
// had: the reading handle must never be given bytes of that other file.

#include "SimFixture.h"

#include "link/CommandPackets.h"

#include <functional>
#include <optional>

using namespace simtest;

namespace {

constexpr std::size_t BlockBytes = 4096;
constexpr std::size_t ReadFileBytes = 3u << 20;  // well past one read-ahead of the player
constexpr std::size_t BlocksBeforeTheChange = 300;

// One Read file exchange on its own handle, read block by block.
class StreamedRead {
public:
    StreamedRead(playerlink::PlayerLink& link, const EntryName& name) : link_(link) {
        selectMemory(link_, Memory::Internal);
        const auto command = playerlink::buildReadFile(link_.f_internal, name.shortText, name.longName);
        Reply reply{};
        started_ = link_.OpenDevice() && link_.B_StartCmd() && link_.B_ExtCmd(0) &&
                   link_.B_WriteBulk(command.data(), 1024) && link_.B_StartCmd() && link_.B_ReadBulk(reply.data(), 64);
    }
    bool started() const { return started_; }
    // The next block, or nothing when the player refused it.
    std::optional<Bytes> nextBlock() {
        Bytes block(BlockBytes, 0);
        if (!link_.B_ReadBulk(block.data(), BlockBytes))
            return std::nullopt;
        return block;
    }

private:
    playerlink::PlayerLink& link_;
    bool started_ = false;
};

}  // namespace

class StreamedReadFile : public SimFixture {};

TEST_F(StreamedReadFile, AnEraseOrFormatMeanwhileNeverYieldsBytesOfAnotherFile) {
    struct Case {
        const char* change;
        std::function<bool(playerlink::PlayerLink&, const EntryName&)> make;
    };
    const std::vector<Case> cases = {
        {"erase", [](playerlink::PlayerLink& l, const EntryName& n) { return eraseFile(l, Memory::Internal, n); }},
        {"format", [](playerlink::PlayerLink& l, const EntryName&) { return formatMemory(l, Memory::Internal); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        start(playersim::SimulatedPlayer::smallOptions());
        ASSERT_TRUE(formatMemory(*link, Memory::Internal));
        const Bytes original = patternBytes(ReadFileBytes, 1);
        send(Memory::Internal, "streamed.mp3", original);
        // The rest of the memory is taken, so the next file can only go where the streamed one was.
        const Listing filled = listMemory(*link, Memory::Internal);
        send(Memory::Internal, "filler.mp3", patternBytes(filled.free, 2));
        const Listing before = listMemory(*link, Memory::Internal);
        ASSERT_EQ(before.records.size(), 2u);
        ASSERT_EQ(before.free, 0u);

        StreamedRead reading(*link, entryName(before.records[0]));
        ASSERT_TRUE(reading.started());
        std::size_t offset = 0;
        for (std::size_t b = 0; b < BlocksBeforeTheChange; ++b, offset += BlockBytes) {
            const auto block = reading.nextBlock();
            ASSERT_TRUE(block);
            ASSERT_TRUE(std::equal(block->begin(), block->end(), original.begin() + static_cast<long>(offset)));
        }

        playerlink::PlayerLink other(sim->channel(), [] {});
        ASSERT_TRUE(c.make(other, entryName(before.records[0])));
        const Bytes newcomer = patternBytes(ReadFileBytes, 3);
        ASSERT_TRUE(sendFile(other, Memory::Internal, NewFile{"newcomer.mp3"}, newcomer));

        // Whatever the reading handle still gets is the streamed file's own.
        bool refused = false;
        for (; offset < original.size(); offset += BlockBytes) {
            const auto block = reading.nextBlock();
            if (!block) {
                refused = true;
                break;
            }
            ASSERT_TRUE(std::equal(block->begin(), block->end(), original.begin() + static_cast<long>(offset)))
                << "offset " << offset;
        }
        EXPECT_TRUE(refused);
        EXPECT_TRUE(player().logContains("while it was being read"));
        link->CloseDevice();
        EXPECT_EQ(mcopyOut(image(Memory::Internal), "newcomer.mp3"), newcomer);
        EXPECT_TRUE(fsckImage(image(Memory::Internal)).clean);
    }
}
