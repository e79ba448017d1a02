// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/UploadDataPhase.h"

#include <algorithm>
#include <array>

namespace transfers {

namespace {
using playerlink::data::BlockBytes;
using playerlink::data::PieceBytes;
using playerlink::data::PiecesPerSector;
}  // namespace

// Takes in one file's data in three stretches: whole clusters, the sectors that hold the tail, and
// the fill of the last cluster. The reply's size decides which bytes belong to the file. PC write
// errors do not stop the reading, since target.write() drops data once the target is unhealthy;
// the exchange thus stays in step and another file can follow.
PhaseResult receiveFileData(playerfiles::PlayerFrame& frame, TransferProgress& progress, const ReadFileReply& reply,
                            UploadTarget& target) {
    playerlink::PlayerLink& link = frame.link;
    const std::uint64_t size = reply.size;
    // Needs a clusterSize that is not zero and is a multiple of BlockBytes. With clusters of 32768
    // bytes, a file of 100000 bytes has a tail of 1696 and 98304 / 4096 = 24 blocks.
    const std::uint64_t tail = size % reply.clusterSize;
    const std::uint64_t blocks = (size - tail) / BlockBytes;
    std::uint64_t fileBytes = 0;
    int sectorsLeft = static_cast<int>(reply.clusterSize / SectorBytes);

    std::array<std::uint8_t, BlockBytes> block{};
    for (std::uint64_t b = 0; b < blocks; ++b) {
        // Looked at before the messages are pumped, so a cancel that arrives in pumpMessages()
        // takes effect after one more block.
        if (frame.CancelCheck) {
            target.abandon();
            return PhaseResult::Cancelled;
        }
        frame.ui.pumpMessages();
        unsigned delivered = 0;
        if (!link.B_ReadBulk(block.data(), BlockBytes, delivered))
            return PhaseResult::Failed;
        if (delivered < BlockBytes)
            return PhaseResult::ShortReply;
        fileBytes += BlockBytes;
        progress.addBytes(BlockBytes);
        progress.advanceControl(1);
        progress.update(true);
        target.write(block.data(), BlockBytes);
    }

    std::array<std::uint8_t, PieceBytes> piece{};
    const std::uint64_t tailSectors = (tail + SectorBytes - 1) / SectorBytes;
    for (std::uint64_t s = 0; s < tailSectors; ++s) {
        for (std::uint32_t p = 0; p < PiecesPerSector; ++p) {
            piece.fill(0);
            unsigned delivered = 0;
            if (!link.B_ReadBulk(piece.data(), PieceBytes, delivered))
                return PhaseResult::Failed;
            // For a tail of 100 bytes the pieces hold 64, 36 and then 0 bytes of the file.
            const std::uint64_t before = fileBytes;
            // The file's own bytes in this piece; past them is the cluster's fill, whose
            // bytes are not used, so a reply short only there is harmless.
            const auto fileBytesHere =
                static_cast<std::size_t>(before < size ? std::min<std::uint64_t>(PieceBytes, size - before) : 0);
            if (delivered < fileBytesHere)
                return PhaseResult::ShortReply;
            fileBytes += PieceBytes;
            progress.addBytes(PieceBytes);
            progress.advanceControl(1);
            if (fileBytesHere > 0)
                target.write(piece.data(), fileBytesHere);
            progress.update(true);
        }
        --sectorsLeft;
    }
    // Nothing read after this belongs to the file, so a read that fails in the drain below returns
    // Failed with a committed file already in place.
    if (target.isOpen())
        target.commit();  // the whole file has arrived; a failed commit leaves committed() false

    for (; sectorsLeft > 0; --sectorsLeft) {
        for (std::uint32_t p = 0; p < PiecesPerSector; ++p) {
            piece.fill(0);
            if (!link.B_ReadBulk(piece.data(), PieceBytes))
                return PhaseResult::Failed;
            progress.addBytes(PieceBytes);
            progress.advanceControl(1);
        }
    }
    return PhaseResult::Done;
}

}  // namespace transfers
