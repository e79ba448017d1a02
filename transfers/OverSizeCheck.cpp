// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/OverSizeCheck.h"

#include "transfers/Id3v2Header.h"
#include "transfers/NameText.h"
#include "transfers/PcFile.h"

#include <vector>

namespace transfers {

namespace {

// The search for the first frame reads the file in pieces of this size (even, so that the
// offsets looked at stay even from piece to piece).
constexpr std::size_t SyncSearchPiece = 1 << 20;

// Every `step` bytes from 0 (2: even offsets only, 1: all of them).
std::optional<std::size_t> firstFrameSync(std::span<const std::uint8_t> bytes, std::size_t limit, std::size_t step) {
    for (std::size_t e = 0; e < limit && e + 1 < bytes.size(); e += step)
        if (bytes[e] == 0xFF && (bytes[e + 1] & 0xE0) == 0xE0)
            return e;
    return std::nullopt;
}

// The first frame sync of the whole file at or after `from` (even when `step` is 2), read
// piece by piece; a pair split between two pieces is found by carrying the piece's last byte.
std::optional<std::uint64_t> firstFrameSyncFrom(const PcFile& file, std::uint64_t from, std::size_t step,
                                                const std::function<void()>& betweenPieces) {
    for (std::uint64_t at = from;;) {
        // One byte more than the piece, so the pair starting at its last offset is whole.
        const std::vector<std::uint8_t> piece = file.readAt(at, SyncSearchPiece + 1);
        if (piece.size() < 2)
            return std::nullopt;
        if (const auto e = firstFrameSync(piece, SyncSearchPiece, step))
            return at + *e;
        if (piece.size() <= SyncSearchPiece)
            return std::nullopt;
        at += SyncSearchPiece;
        if (betweenPieces)
            betweenPieces();
    }
}

// Where the shortened content resumes. A tag that reaches the kept bytes is skipped whole,
// as a decoder skips it: the cut is at the first frame sync from the tag's end on, at either
// parity (the cut lands at the even offset 21494 whatever its own), so that no frame-sync
// pattern inside the tag (a picture's bytes) and no frame behind the first is taken for the
// start. Usually that sync lies right at the tag's end; bytes the tag does not count (padding
// left behind its declared size, junk) are searched through as a decoder does, and without
// any sync behind the tag the file goes whole. Without such a tag: the first even frame
// sync, which is all the player itself looks for.
std::optional<std::uint64_t> resumeAt(const PcFile& file, std::span<const std::uint8_t> head,
                                      const std::function<void()>& betweenPieces) {
    const std::optional<Id3v2Header> tag = readId3v2Header(head);
    if (tag && tag->end() >= OverSizeKeep)
        return firstFrameSyncFrom(file, tag->end(), 1, betweenPieces);
    return firstFrameSyncFrom(file, OverSizeLimit, 2, betweenPieces);
}

}  // namespace

std::optional<std::size_t> firstEvenFrameSync(std::span<const std::uint8_t> bytes, std::size_t limit) {
    return firstFrameSync(bytes, limit, 2);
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
    const std::vector<std::uint8_t> head = file.readAt(0, OverSizeLimit);
    if (firstEvenFrameSync(head, OverSizeLimit))
        return {OverSizeOutcome::SyncInTime};
    const std::optional<std::uint64_t> sync = resumeAt(file, head, betweenPieces);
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
