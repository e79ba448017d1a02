// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes a download sends, read from the PC file as the data phase asks for them: a few
// MiB at a time into one buffer of a fixed size, so that a download holds the same memory
// for a file of any size (the player's files reach almost 4 GiB). The bytes are those of
// DownloadSource: a shortened MP3's kept head, its tag header made to claim just that head,
// then the bytes from its first frame on.

#include "platform/PageMemory.h"
#include "transfers/DownloadSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace transfers {

class DownloadStream {
public:
    // The most bytes one next() may ask for; the buffer holds as many.
    static constexpr std::size_t WindowBytes = std::size_t{4} << 20;

    // `size` bytes of `source` (what its command announced); `betweenPieces` is called
    // after each piece read from the file (the window keeps handling its events).
    DownloadStream(const DownloadSource& source, std::uint64_t size, std::function<void()> betweenPieces = {});

    // The next `count` bytes (at most WindowBytes) in one piece, valid until the next call;
    // null when the file ends before them (it shrank since it was sized) or no buffer
    // could be had.
    const std::uint8_t* next(std::size_t count);
    // Bytes given out by next() so far.
    std::uint64_t delivered() const { return delivered_; }
    // Whether the file gave every announced byte and is still of the size it had when
    // they were read: a file that grew or shrank while it was sent was changed.
    bool sentAsAnnounced() const;

private:
    // Reads until `count` unread bytes are in the buffer or the announced bytes run out.
    bool fill(std::size_t count);
    // Reads announced bytes from where reading stands into `into`; the bytes it got.
    std::size_t readAt(std::uint8_t* into, std::size_t count);

    const DownloadSource& source_;
    std::uint64_t size_;
    std::function<void()> betweenPieces_;
    platform::PageMemory buffer_;
    std::size_t begin_ = 0;   // the first unread byte in the buffer
    std::size_t end_ = 0;     // after the last byte read into it
    std::uint64_t read_ = 0;  // announced bytes read from the file so far
    std::uint64_t delivered_ = 0;
    bool ended_ = false;  // the file gave fewer bytes than asked
};

}  // namespace transfers
