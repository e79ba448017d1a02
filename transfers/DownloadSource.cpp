// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/DownloadSource.h"

#include "transfers/Id3v2Header.h"
#include "transfers/OverSizeCheck.h"

#include <algorithm>

namespace transfers {

namespace {
constexpr std::size_t ReadPieceBytes = 1 << 20;
}

DownloadSource DownloadSource::open(const std::string& path, std::optional<std::uint64_t> firstFrame) {
    DownloadSource source;
    source.file_ = PcFile::openForReading(path, &source.openFailure_);
    source.firstFrame_ = firstFrame;
    return source;
}

std::int64_t DownloadSource::size() const {
    const std::int64_t whole = file_.size();
    if (whole < 0 || !firstFrame_)
        return whole;
    // A file that shrank below its first frame since the check keeps only its head.
    const auto dropped = static_cast<std::int64_t>(*firstFrame_ - OverSizeKeep);
    return std::max<std::int64_t>(whole - dropped, std::min<std::int64_t>(whole, OverSizeKeep));
}

FileContent DownloadSource::read(const std::function<void()>& betweenPieces) const {
    const std::int64_t total = size();
    if (total <= 0)
        return {};
    FileContent content(static_cast<std::size_t>(total));
    // The content's pieces: the kept head and the rest from the first frame on, or the
    // whole file.
    const std::uint64_t headLength = firstFrame_ ? OverSizeKeep : static_cast<std::uint64_t>(total);
    const std::uint64_t restFrom = firstFrame_ ? *firstFrame_ : static_cast<std::uint64_t>(total);
    auto append = [&](std::uint64_t from, std::uint64_t length) {
        for (std::uint64_t done = 0; done < length;) {
            const std::size_t piece =
                static_cast<std::size_t>(std::min<std::uint64_t>({ReadPieceBytes, length - done, content.room()}));
            const std::size_t got = file_.readInto(from + done, content.tail(), piece);
            content.grow(got);
            if (got != piece || piece == 0)
                return false;
            done += piece;
            if (betweenPieces)
                betweenPieces();
        }
        return true;
    };
    const bool headWhole = append(0, headLength);
    if (!firstFrame_)
        return content;
    // A tag header the kept bytes begin with still names the whole tag, which would send a
    // decoder into or past the sound; it is made to claim all the bytes kept ahead of 21494,
    // so that decoders start at the frame there, where the player starts.
    declareId3v2Size(content.filled(), OverSizeKeep - Id3v2HeaderSize);
    if (headWhole)
        append(restFrom, static_cast<std::uint64_t>(total) - OverSizeKeep);
    return content;
}

}  // namespace transfers
