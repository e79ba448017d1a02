// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/DataReceiver.h"

#include "link/SectorCrc.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstdio>

namespace playersim {

// Follows a write plan one bulk write at a time and passes the file's bytes on to a FatFileWriter.
// run_ and index_ mark the piece due next, while received_ counts the bytes the writer has taken;
// accept checks a write against the first two, and takeFileBytes checks its file offset against
// the third. The position moves only after a write has been accepted in full. A
// default-constructed receiver has an empty plan, so it is complete from the start and refuses
// every write.
DataReceiver::DataReceiver(std::vector<PieceRun> plan, std::uint32_t fileSize)
    : plan_(std::move(plan)), fileSize_(fileSize) {}

bool DataReceiver::accept(const std::uint8_t* data, std::size_t length, FatFileWriter& writer, std::string& reason) {
    // Must come before plan_[run_], which would index past the end once the last run is done.
    if (complete()) {
        reason = "a write of " + std::to_string(length) + " bytes after the end of the file's last cluster";
        return false;
    }
    const PieceRun& run = plan_[run_];
    if (length != run.size) {
        reason = "a write of " + std::to_string(length) + " bytes where a " + pieceName(run.kind) + " was due";
        return false;
    }
    bool ok = true;
    switch (run.kind) {
    case PieceKind::Block:
        ok = takeFileBytes(run.fileOffset + index_ * BlockBytes, data, BlockBytes, writer, reason);
        break;
    case PieceKind::TailPiece:
        ok = takeFileBytes(run.fileOffset + index_ * PieceBytes, data, PieceBytes, writer, reason);
        break;
    case PieceKind::SectorPair:
        // Both records are checked before either half reaches the writer, so a bad second CRC
        // leaves nothing of the pair appended. Write 3 of a run at offset 0 carries the sectors at
        // 3072 and 3584.
        ok = checkRecord(data, reason) && checkRecord(data + SectorRecordBytes, reason) &&
             takeFileBytes(run.fileOffset + index_ * 2 * SectorBytes, data, SectorBytes, writer, reason) &&
             takeFileBytes(run.fileOffset + (index_ * 2 + 1) * SectorBytes, data + SectorRecordBytes, SectorBytes,
                           writer, reason);
        break;
    case PieceKind::SectorRecord:
        ok = checkRecord(data, reason) &&
             takeFileBytes(run.fileOffset + index_ * SectorBytes, data, SectorBytes, writer, reason);
        break;
    // These carry no file bytes, so the writer is not called; the length was checked above.
    case PieceKind::ZeroSector:
    case PieceKind::ZeroPiece: break;
    }
    if (!ok)
        return false;
    // index_ counts within one run, so it restarts at 0 when the next run begins.
    if (++index_ == run.count) {
        ++run_;
        index_ = 0;
    }
    return true;
}

bool DataReceiver::takeFileBytes(std::uint64_t offset, const std::uint8_t* data, std::uint64_t length,
                                 FatFileWriter& writer, std::string& reason) {
    // Tested before the gap check, since an offset in the padding need not equal received_. In a
    // 70000-byte file the tail piece at 69952 gives its first 48 bytes and the one at 70016 gives
    // none.
    if (offset >= fileSize_)
        return true;  // padding of the last sector
    // The writer only appends, so a gap would shift all later bytes. With 512-byte clusters and a
    // 1000-byte file the plan has no 4096-byte block and its tail starts at 512 while received_ is
    // still 0.
    if (offset != received_) {
        reason = "file bytes " + std::to_string(received_) + " to " + std::to_string(offset) +
                 " never arrived (the cluster size does not divide into the blocks)";
        return false;
    }
    const std::uint64_t take = std::min<std::uint64_t>(length, fileSize_ - offset);
    if (!writer.append(data, static_cast<std::size_t>(take), &reason))
        return false;
    received_ += take;
    return true;
}

bool DataReceiver::checkRecord(const std::uint8_t* record, std::string& reason) const {
    // The CRC covers the 512 data bytes only, not the zeros that follow it.
    const std::uint16_t crc = playerlink::usMMCGetCRC16id(record, SectorBytes);
    const std::uint16_t carried = platform::loadBigEndian16(record + playerlink::data::RecordCrcAt);
    if (crc != carried) {
        char text[96];
        std::snprintf(text, sizeof(text), "card sector CRC 0x%04X does not match its data (0x%04X)", carried, crc);
        reason = text;
        return false;
    }
    constexpr std::size_t CrcEnd = playerlink::data::RecordCrcAt + playerlink::data::RecordCrcBytes;
    if (std::any_of(record + CrcEnd, record + SectorRecordBytes, [](std::uint8_t b) { return b != 0; })) {
        reason = "card sector record has non-zero bytes after its CRC";
        return false;
    }
    return true;
}

}  // namespace playersim
