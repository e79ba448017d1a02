// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/DownloadSource.h"

#include "transfers/OverSizeCheck.h"

#include <algorithm>

namespace transfers {

DownloadSource DownloadSource::open(const std::string& path, std::optional<std::uint64_t> firstFrame) {
    DownloadSource source;
    source.file_ = PcFile::openForReading(path, &source.openFailure_);
    source.firstFrame_ = firstFrame;
    return source;
}

// With a first frame at 100000, 78506 bytes are dropped, so a file of 5000000 counts as 4921494.
// firstFrame_ must not lie below OverSizeKeep, or the unsigned subtraction wraps.
std::int64_t DownloadSource::size() const {
    const std::int64_t whole = file_.size();
    if (whole < 0 || !firstFrame_)
        return whole;
    // A file that shrank below its first frame since the check keeps only its head.
    const auto dropped = static_cast<std::int64_t>(*firstFrame_ - OverSizeKeep);
    return std::max<std::int64_t>(whole - dropped, std::min<std::int64_t>(whole, OverSizeKeep));
}

}  // namespace transfers
