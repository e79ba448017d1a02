// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/OverSizeCheck.h"

#include "transfers/NameText.h"
#include "transfers/PcFile.h"

#include <vector>

namespace transfers {

namespace {

// The search for the first frame reads the file in pieces of this size (even, so that the
// offsets looked at stay even from piece to piece).
constexpr std::size_t SyncSearchPiece = 1 << 20;

// The first even frame sync of the whole file at or after `from` (even), read piece by
// piece; a pair split between two pieces is found by carrying the piece's last byte.
std::optional<std::uint64_t> firstEvenFrameSyncFrom(const PcFile& file, std::uint64_t from,
                                                    const std::function<void()>& betweenPieces) {
    for (std::uint64_t at = from;;) {
        // One byte more than the piece, so the pair starting at its last even offset is whole.
        const std::vector<std::uint8_t> piece = file.readAt(at, SyncSearchPiece + 1);
        if (piece.size() < 2)
            return std::nullopt;
        if (const auto e = firstEvenFrameSync(piece, SyncSearchPiece))
            return at + *e;
        if (piece.size() <= SyncSearchPiece)
            return std::nullopt;
        at += SyncSearchPiece;
        if (betweenPieces)
            betweenPieces();
    }
}

}  // namespace

std::optional<std::size_t> firstEvenFrameSync(std::span<const std::uint8_t> bytes, std::size_t limit) {
    for (std::size_t e = 0; e < limit && e + 1 < bytes.size(); e += 2)
        if (bytes[e] == 0xFF && (bytes[e + 1] & 0xE0) == 0xE0)
            return e;
    return std::nullopt;
}

OverSizeResult checkOverSizeFile(const std::string& path, const std::string& name,
                                 const std::function<void()>& betweenPieces) {
    if (upperAscii(name).find(".MP3") == std::string::npos)
        return {OverSizeOutcome::NotMp3};
    PcFile file = PcFile::openForReading(path);
    if (!file.isOpen())
        return {OverSizeOutcome::Unreadable};
    if (file.size() <= static_cast<std::int64_t>(OverSizeLimit))
        return {OverSizeOutcome::SmallEnough};
    if (firstEvenFrameSync(file.readAt(0, OverSizeLimit), OverSizeLimit))
        return {OverSizeOutcome::SyncInTime};
    const std::optional<std::uint64_t> sync = firstEvenFrameSyncFrom(file, OverSizeLimit, betweenPieces);
    if (!sync)
        return {OverSizeOutcome::NoSync};
    return {OverSizeOutcome::Shortened, *sync};
}

OverSizePlan CheckOverSize(playerfiles::PlayerFrame& frame) {
    OverSizePlan plan;
    const std::string folder = frame.ui.pcFolder();
    for (const std::string& name : frame.ui.pcSelectedNames()) {
        const OverSizeResult result = checkOverSizeFile(folder + name, name, [&frame] { frame.ui.pumpMessages(); });
        if (result.outcome == OverSizeOutcome::Shortened)
            plan[name] = result.firstFrame;
    }
    return plan;
}

}  // namespace transfers
