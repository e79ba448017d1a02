// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes a download sends for one PC file: the file itself, or, for an MP3 the media
// check shortens, its first 21494 bytes followed by the bytes from its first frame on, with
// an ID3v2 header they begin with made to claim just the bytes kept behind it. The size the
// space check, the progress and the Write file command use is the size of what is sent.
// The PC file is only read.

#include "transfers/PcFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace transfers {

class DownloadSource {
public:
    // Opens the PC file; with `firstFrame`, the bytes from 21494 up to it are left out.
    static DownloadSource open(const std::string& path, std::optional<std::uint64_t> firstFrame = std::nullopt);

    bool isOpen() const { return file_.isOpen(); }
    // Why the file did not open, in words ("No such file or directory", "not a regular file").
    const std::string& openFailure() const { return openFailure_; }
    const PcFile& file() const { return file_; }
    bool shortened() const { return firstFrame_.has_value(); }
    // Where a shortened MP3's bytes resume after its kept head.
    std::optional<std::uint64_t> firstFrame() const { return firstFrame_; }

    // Bytes the player receives, or -1 when the file cannot be inspected.
    std::int64_t size() const;
    // The bytes themselves are read by DownloadStream, as they are sent.

private:
    PcFile file_;
    std::string openFailure_;
    std::optional<std::uint64_t> firstFrame_;
};

}  // namespace transfers
