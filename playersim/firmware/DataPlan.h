// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form in which a file's data reach the player after a Write file reply, worked out
// from the file size and the cluster size the reply gave:
//
//   internal memory: the whole clusters in 4096-byte blocks, the tail sectors in 64-byte
//     pieces (a partial last sector zero padded), then 64-byte zero pieces up to the end
//     of the last cluster (a whole zero cluster when the size is a multiple of it);
//   card: units of 32768 bytes as 32 writes of 1152 bytes (two 576-byte sector records:
//     512 data bytes, the CRC-16 high byte first, 62 zeros), the tail sectors as 576-byte
//     records, 512-byte zero sectors (no record) up to 64 sectors, then 64-byte zero
//     pieces for what is left of the last cluster.
//
// The read stream of a Read file is simpler: the file's bytes, then zeros up to the end
// of its last cluster, and a whole zero cluster after a size that is a multiple of it.

#include "link/PacketLayout.h"
#include "playersim/firmware/PlayerOptions.h"

#include <cstdint>
#include <vector>

namespace playersim {

enum class PieceKind {
    Block,         // 4096 data bytes
    TailPiece,     // 64 bytes of a tail sector
    SectorPair,    // two sector records, 1152 bytes
    SectorRecord,  // one sector record, 576 bytes
    ZeroSector,    // 512 zero bytes of the card unit's padding
    ZeroPiece,     // 64 zero bytes of the last cluster's fill
};

const char* pieceName(PieceKind kind);

struct PieceRun {
    PieceKind kind;
    std::uint32_t size;        // bytes per write
    std::uint64_t count;       // writes
    std::uint64_t fileOffset;  // file offset of the first data byte the run carries
};

using playerlink::data::BlockBytes;
using playerlink::data::CardUnitBytes;
using playerlink::data::PieceBytes;
using playerlink::data::PiecesPerSector;
using playerlink::data::SectorBytes;
using playerlink::data::SectorRecordBytes;
using playerlink::data::SectorsPerCardUnit;

std::vector<PieceRun> planWriteData(Memory memory, std::uint32_t fileSize, std::uint64_t clusterBytes);

// Bytes a Read file delivers: the file and the rest of its last cluster.
std::uint64_t readStreamLength(std::uint32_t fileSize, std::uint64_t clusterBytes);

}  // namespace playersim
