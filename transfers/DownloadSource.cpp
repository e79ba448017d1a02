#include "transfers/DownloadSource.h"

#include "transfers/OverSizeCheck.h"

namespace transfers {

DownloadSource DownloadSource::open(const std::string& path, std::optional<std::uint64_t> firstFrame) {
    DownloadSource source;
    source.file_ = PcFile::openForReading(path);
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

std::vector<std::uint8_t> DownloadSource::read() const {
    const std::int64_t total = size();
    if (total <= 0)
        return {};
    if (!firstFrame_)
        return file_.readAt(0, static_cast<std::size_t>(total));
    std::vector<std::uint8_t> content = file_.readAt(0, OverSizeKeep);
    if (content.size() < OverSizeKeep)
        return content;
    const std::vector<std::uint8_t> rest =
        file_.readAt(*firstFrame_, static_cast<std::size_t>(total) - OverSizeKeep);
    content.insert(content.end(), rest.begin(), rest.end());
    return content;
}

}  // namespace transfers
