// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/DownloadDataPhase.h"

#include "link/SectorCrc.h"
#include "platform/ByteOrder.h"
#include "transfers/ClusterReply.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace transfers {

namespace {

using playerlink::data::BlockBytes;
using playerlink::data::PieceBytes;
using playerlink::data::PiecesPerSector;
constexpr std::uint32_t UnitBytes = playerlink::data::CardUnitBytes;
constexpr int SectorsPerUnit = static_cast<int>(playerlink::data::SectorsPerCardUnit);
constexpr std::uint32_t RecordBytes = playerlink::data::SectorRecordBytes;
constexpr std::uint32_t PadWaitMs = 5;
constexpr std::uint32_t AfterFileWaitMs = 1000;

// One sector in 8 writes of 64 bytes.
bool sendSectorInPieces(playerlink::PlayerLink& link, const std::uint8_t* sector) {
    for (std::uint32_t at = 0; at < SectorBytes; at += PieceBytes)
        if (!link.B_WriteBulk(sector + at, PieceBytes))
            return false;
    return true;
}

}  // namespace

// Fills all 576 bytes of the record, so a buffer can be used again with nothing of the previous
// sector left in it. The CRC covers the 512 data bytes only, and record576 must not overlap
// sector512.
void buildSectorRecord(const std::uint8_t* sector512, std::uint8_t* record576) {
    std::memcpy(record576, sector512, SectorBytes);
    const std::uint16_t crc = playerlink::usMMCGetCRC16id(sector512, SectorBytes);
    platform::storeBigEndian16(record576 + playerlink::data::RecordCrcAt, crc);
    constexpr std::size_t CrcEnd = playerlink::data::RecordCrcAt + playerlink::data::RecordCrcBytes;
    std::memset(record576 + CrcEnd, 0, RecordBytes - CrcEnd);
}

PhaseResult sendInternalData(playerfiles::PlayerFrame& frame, TransferProgress& progress, DownloadStream& data,
                             std::uint64_t size, std::uint32_t clusterSize, int& sectorsLeft) {
    playerlink::PlayerLink& link = frame.link;
    const auto tail = static_cast<std::size_t>(size % clusterSize);
    const std::uint64_t blocks = (size - tail) / BlockBytes;
    for (std::uint64_t b = 0; b < blocks; ++b) {
        if (frame.CancelCheck)
            return PhaseResult::Cancelled;
        frame.ui.pumpMessages();
        const std::uint8_t* block = data.next(BlockBytes);
        if (!block)
            return PhaseResult::SourceEnded;
        if (!link.B_WriteBulk(block, BlockBytes))
            return PhaseResult::Failed;
        progress.addBytes(BlockBytes);
        progress.advanceControl(1);
        progress.update(true);
    }
    if (tail == 0)
        return PhaseResult::Done;
    const std::uint8_t* at = data.next(tail);  // less than a cluster
    if (!at)
        return PhaseResult::SourceEnded;
    for (std::size_t s = 0; s < tail / SectorBytes; ++s, at += SectorBytes) {
        if (!sendSectorInPieces(link, at))
            return PhaseResult::Failed;
        progress.addBytes(SectorBytes);
        progress.update(false);
        --sectorsLeft;
    }
    if (const std::size_t partial = tail % SectorBytes; partial > 0) {
        std::array<std::uint8_t, SectorBytes> sector{};
        std::memcpy(sector.data(), at, partial);
        if (!sendSectorInPieces(link, sector.data()))
            return PhaseResult::Failed;
        --sectorsLeft;
    }
    return PhaseResult::Done;
}

PhaseResult sendExternalData(playerfiles::PlayerFrame& frame, TransferProgress& progress, DownloadStream& data,
                             std::uint64_t size, int& sectorsLeft) {
    playerlink::PlayerLink& link = frame.link;
    const std::uint64_t units = size / UnitBytes;
    const auto tail = static_cast<std::size_t>(size % UnitBytes);
    std::array<std::uint8_t, 2 * RecordBytes> pair{};
    for (std::uint64_t u = 0; u < units; ++u) {
        if (frame.CancelCheck)
            return PhaseResult::Cancelled;
        frame.ui.pumpMessages();
        const std::uint8_t* unit = data.next(UnitBytes);
        if (!unit)
            return PhaseResult::SourceEnded;
        for (int p = 0; p < SectorsPerUnit / 2; ++p) {
            buildSectorRecord(unit + 2 * p * SectorBytes, pair.data());
            buildSectorRecord(unit + (2 * p + 1) * SectorBytes, pair.data() + RecordBytes);
            frame.ui.pumpMessages();
            if (!link.B_WriteBulk(pair.data(), static_cast<unsigned>(pair.size())))
                return PhaseResult::Failed;
        }
        progress.addBytes(UnitBytes);
        progress.advanceControl(8);
        progress.update(true);
    }
    if (tail > 0) {
        const int tailSectors = static_cast<int>((tail + SectorBytes - 1) / SectorBytes);
        std::array<std::uint8_t, SectorBytes> sector{};
        std::array<std::uint8_t, RecordBytes> record{};
        const std::uint8_t* at = data.next(tail);
        if (!at)
            return PhaseResult::SourceEnded;
        for (int s = 0; s < tailSectors; ++s) {
            const std::size_t bytes =
                std::min<std::size_t>(SectorBytes, tail - static_cast<std::size_t>(s) * SectorBytes);
            sector.fill(0);
            std::memcpy(sector.data(), at + static_cast<std::size_t>(s) * SectorBytes, bytes);
            buildSectorRecord(sector.data(), record.data());
            frame.ui.pumpMessages();
            if (!link.B_WriteBulk(record.data(), RecordBytes))
                return PhaseResult::Failed;
            --sectorsLeft;
        }
        const std::array<std::uint8_t, SectorBytes> zeros{};
        for (int s = tailSectors; s < SectorsPerUnit; ++s) {
            frame.ui.sleep(PadWaitMs);
            frame.ui.pumpMessages();
            if (!link.B_WriteBulk(zeros.data(), SectorBytes))
                return PhaseResult::Failed;
            --sectorsLeft;
        }
    }
    frame.ui.sleep(AfterFileWaitMs);
    return PhaseResult::Done;
}

// The product stays signed, so a negative sectorsLeft ends the loop at once instead of turning
// into a huge count. 17 sectors make 136 writes.
bool sendZeroFill(playerlink::PlayerLink& link, int sectorsLeft) {
    const std::array<std::uint8_t, PieceBytes> zeros{};
    for (int piece = 0; piece < sectorsLeft * static_cast<int>(PiecesPerSector); ++piece)
        if (!link.B_WriteBulk(zeros.data(), PieceBytes))
            return false;
    return true;
}

}  // namespace transfers
