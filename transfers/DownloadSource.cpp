// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/DownloadSource.h"

#include "transfers/DownloadStream.h"
#include "transfers/OverSizeCheck.h"

#include <algorithm>
#include <cstring>

namespace transfers {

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

FileContent DownloadSource::read() const {
    const std::int64_t total = size();
    if (total <= 0)
        return {};
    FileContent content(static_cast<std::size_t>(total));
    DownloadStream stream(*this, static_cast<std::uint64_t>(total));
    while (content.room() > 0) {
        const std::size_t piece = std::min(content.room(), DownloadStream::WindowBytes);
        const std::uint8_t* bytes = stream.next(piece);
        if (!bytes)
            break;
        std::memcpy(content.tail(), bytes, piece);
        content.grow(piece);
    }
    return content;
}

}  // namespace transfers
