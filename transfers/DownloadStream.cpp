// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/DownloadStream.h"

#include "transfers/Id3v2Header.h"
#include "transfers/OverSizeCheck.h"

#include <algorithm>
#include <cstring>

namespace transfers {

namespace {
constexpr std::size_t ReadPieceBytes = std::size_t{1} << 20;
}

DownloadStream::DownloadStream(const DownloadSource& source, std::uint64_t size, std::function<void()> betweenPieces)
    : source_(source),
      size_(size),
      betweenPieces_(std::move(betweenPieces)),
      buffer_(static_cast<std::size_t>(std::min<std::uint64_t>(size, WindowBytes))) {}

const std::uint8_t* DownloadStream::next(std::size_t count) {
    if (count > WindowBytes || count > buffer_.size() || !fill(count))
        return nullptr;
    const std::uint8_t* at = static_cast<const std::uint8_t*>(buffer_.data()) + begin_;
    begin_ += count;
    delivered_ += count;
    return at;
}

bool DownloadStream::sentAsAnnounced() const {
    return !ended_ && read_ == size_ && source_.size() == static_cast<std::int64_t>(size_);
}

bool DownloadStream::fill(std::size_t count) {
    auto* base = static_cast<std::uint8_t*>(buffer_.data());
    if (end_ - begin_ >= count)
        return true;
    // What is left unread moves to the front; the rest of the buffer takes the next bytes.
    std::memmove(base, base + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    while (end_ < buffer_.size() && read_ < size_ && !ended_) {
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>({ReadPieceBytes, buffer_.size() - end_, size_ - read_}));
        const std::size_t got = readAt(base + end_, piece);
        end_ += got;
        ended_ = got != piece;
        if (betweenPieces_)
            betweenPieces_();
    }
    return end_ - begin_ >= count;
}

std::size_t DownloadStream::readAt(std::uint8_t* into, std::size_t count) {
    // A shortened MP3 sends its first OverSizeKeep bytes, then the file from its first frame.
    const std::optional<std::uint64_t> firstFrame = source_.firstFrame();
    std::size_t got = 0;
    while (got < count) {
        const std::uint64_t at = read_ + got;
        const bool inHead = !firstFrame || at < OverSizeKeep;
        const std::uint64_t offset = inHead ? at : *firstFrame + (at - OverSizeKeep);
        const std::size_t part = static_cast<std::size_t>(
            inHead && firstFrame ? std::min<std::uint64_t>(count - got, OverSizeKeep - at) : count - got);
        const std::size_t partGot = source_.file().readInto(offset, into + got, part);
        // The kept head's tag header still names the whole tag, which would send a decoder
        // into or past the sound: it is made to claim the bytes kept ahead of 21494.
        if (firstFrame && at == 0)
            declareId3v2Size({into, partGot}, OverSizeKeep - Id3v2HeaderSize);
        got += partGot;
        if (partGot != part)
            break;
    }
    read_ += got;
    return got;
}

}  // namespace transfers
