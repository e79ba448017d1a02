#pragma once
// The MP3 check made before every download: an MP3 whose first frame lies deeper than
// the player looks is rewritten on the PC so that its first frame starts at 21494.

#include "playerfiles/PlayerFrame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace transfers {

constexpr std::size_t OverSizeLimit = 21504;  // 0x5400: the player finds a frame before this
constexpr std::size_t OverSizeKeep = 21494;   // 0x53F6: bytes kept ahead of the first frame

// A frame sync at an even offset e: byte e is 0xFF and the top three bits of e + 1 are set.
// The first one below `limit` (the pair must lie inside the bytes), or empty.
std::optional<std::size_t> firstEvenFrameSync(std::span<const std::uint8_t> bytes,
                                              std::size_t limit = SIZE_MAX);

enum class OverSizeOutcome {
    NotMp3,         // the name holds no ".MP3"
    Unreadable,     // the file does not open
    SmallEnough,    // 21504 bytes or less
    SyncInTime,     // a frame sync below 21504
    NoSync,         // no frame sync anywhere: left unchanged
    Rewritten,      // the first frame now starts at 21494
    RewriteFailed,  // the new content could not be put in place; the file is unchanged
};

// Checks one PC file (its name decides whether it is an MP3) and rewrites it where needed.
// The new content goes to "<path>.bak", is flushed to disk and then renamed over the file,
// so the MP3 is replaced whole or not at all. An existing "<path>.bak" is never
// overwritten: the file is then left as it is.
OverSizeOutcome checkOverSizeFile(const std::string& path, const std::string& name);

// The check over the selected rows of the PC file list, in list order. Shows nothing.
void CheckOverSize(playerfiles::PlayerFrame& frame);

}  // namespace transfers
