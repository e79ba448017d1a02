// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MP3 check made before every download: the player looks for an MP3's first frame only
// in its first 21504 bytes, so an MP3 whose first frame lies deeper (behind a large tag) is
// sent shortened: its first 21494 bytes, then the bytes from its first frame sync on, so
// that the player finds the frame at 21494. Behind an ID3v2 tag ending at 21494 or later,
// the first frame is the one at the tag's end, whatever the tag (a picture) holds. The PC
// file itself is never changed. A kept tag header would still name the whole tag, and
// every other decoder would skip that many bytes, into or past the sound; so the header
// sent claims just the bytes kept behind it (DownloadSource), and every decoder starts at
// 21494 as the player does.

#include "playerfiles/PlayerFrame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace transfers {

constexpr std::size_t OverSizeLimit = 21504;  // 0x5400: the player finds a frame before this
constexpr std::size_t OverSizeKeep = 21494;   // 0x53F6: bytes kept ahead of the first frame

// A frame sync at an even offset e: byte e is 0xFF and the top three bits of e + 1 are set.
// The first one below `limit` (the pair must lie inside the bytes), or empty.
std::optional<std::size_t> firstEvenFrameSync(std::span<const std::uint8_t> bytes, std::size_t limit = SIZE_MAX);

enum class OverSizeOutcome {
    NotMp3,       // the name holds no ".MP3"
    Unreadable,   // the file does not open
    SmallEnough,  // 21504 bytes or less
    SyncInTime,   // a frame sync below 21504
    NoSync,       // no frame sync anywhere: sent as it is
    Shortened,    // sent without the bytes from 21494 up to its first frame
};

struct OverSizeResult {
    OverSizeOutcome outcome = OverSizeOutcome::NotMp3;
    std::uint64_t firstFrame = 0;  // Shortened: where the content resumes after 21494 bytes
};

// Checks one PC file (its name decides whether it is an MP3). Reads, never writes; a long
// search for the first frame calls `betweenPieces` after each piece it reads.
[[nodiscard]] OverSizeResult checkOverSizeFile(const std::string& path, const std::string& name,
                                               const std::function<void()>& betweenPieces = {});

// The selected PC files that go shortened, by name, with the offset of their first frame.
using OverSizePlan = std::map<std::string, std::uint64_t>;

// The check over the selected rows of the PC file list, in list order. Shows nothing.
[[nodiscard]] OverSizePlan CheckOverSize(playerfiles::PlayerFrame& frame);

}  // namespace transfers
