// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/DataPlan.h"

namespace playersim {

// Turns a file size and a cluster size into the ordered list of writes that should follow a Write
// file reply. planWriteData splits the size into whole clusters (internal) or whole card units,
// then a tail, then zero fill, and gives each run a count and the file offset it starts from.
// DataReceiver walks these runs in order and takes its error texts from pieceName.
const char* pieceName(PieceKind kind) {
    switch (kind) {
    case PieceKind::Block: return "4096-byte block";
    case PieceKind::TailPiece: return "64-byte tail piece";
    case PieceKind::SectorPair: return "1152-byte sector pair";
    case PieceKind::SectorRecord: return "576-byte sector record";
    case PieceKind::ZeroSector: return "512-byte zero sector";
    case PieceKind::ZeroPiece: return "64-byte zero piece";
    }
    return "?";
}

std::vector<PieceRun> planWriteData(Memory memory, std::uint32_t fileSize, std::uint64_t clusterBytes) {
    std::vector<PieceRun> runs;
    auto add = [&](PieceKind kind, std::uint32_t size, std::uint64_t count, std::uint64_t offset) {
        // An empty run must stay out of the plan: the receiver leaves a run only when its index
        // reaches the count, so a count of 0 would hold it there.
        if (count > 0)
            runs.push_back({kind, size, count, offset});
    };
    // Sectors of the last cluster still owed after the tail; negative when the card's
    // 64-sector unit runs past a smaller cluster.
    std::int64_t remaining = static_cast<std::int64_t>(clusterBytes / SectorBytes);

    if (memory == Memory::Internal) {
        const std::uint64_t q = fileSize / clusterBytes;
        const std::uint64_t r = fileSize % clusterBytes;
        add(PieceKind::Block, BlockBytes, q * clusterBytes / BlockBytes, 0);
        if (r > 0) {
            // Rounds up to whole sectors: 70000 bytes in 32768-byte clusters leave r = 4464, so 9
            // tail sectors from offset 65536, and 55 of the cluster's 64 sectors remain for zero
            // pieces.
            const std::uint64_t tailSectors = (r + SectorBytes - 1) / SectorBytes;
            add(PieceKind::TailPiece, PieceBytes, tailSectors * PiecesPerSector, fileSize - r);
            remaining -= static_cast<std::int64_t>(tailSectors);
        }
    } else {
        const std::uint64_t q = fileSize / CardUnitBytes;
        const std::uint64_t r = fileSize % CardUnitBytes;
        add(PieceKind::SectorPair, 2 * SectorRecordBytes, q * SectorsPerCardUnit / 2, 0);
        if (r > 0) {
            const std::uint64_t tailSectors = (r + SectorBytes - 1) / SectorBytes;
            add(PieceKind::SectorRecord, SectorRecordBytes, tailSectors, fileSize - r);
            add(PieceKind::ZeroSector, SectorBytes, SectorsPerCardUnit - tailSectors, fileSize);
            // Tail records and zero sectors together fill one whole unit, so 64 sectors go however
            // short the tail is.
            remaining -= SectorsPerCardUnit;
        }
    }
    if (remaining > 0)
        add(PieceKind::ZeroPiece, PieceBytes, static_cast<std::uint64_t>(remaining) * PiecesPerSector, fileSize);
    return runs;
}

// clusterBytes must not be 0. With 32768-byte clusters, sizes 65536 and 70000 both give 98304.
std::uint64_t readStreamLength(std::uint32_t fileSize, std::uint64_t clusterBytes) {
    return (fileSize / clusterBytes + 1) * clusterBytes;
}

}  // namespace playersim
