// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/StreamedFileReader.h"

#include <algorithm>

namespace playersim {

// Reads any byte range of an opened file by mapping offsets to its cluster chain. Each call first
// checks the claim and the range, then reads one run of consecutive clusters after another. It
// keeps no position between calls, so ranges may be read in any order.
StreamedFileReader::StreamedFileReader(std::shared_ptr<FatImage> image, std::vector<std::uint32_t> chain,
                                       std::uint32_t size, std::shared_ptr<const FatImage::ReadClaim> claim)
    : image_(std::move(image)), chain_(std::move(chain)), size_(size), claim_(std::move(claim)) {}

bool StreamedFileReader::read(std::uint64_t offset, std::uint8_t* out, std::size_t length, std::string* error) {
    if (claim_->voided) {
        if (error)
            *error = "the file was erased, or its memory formatted, while it was being read";
        return false;
    }
    // The offset is tested first so that size_ - offset cannot wrap. Reading 0 bytes right at the
    // end succeeds.
    if (offset > size_ || length > size_ - offset) {
        if (error)
            *error = "read beyond the end of the file";
        return false;
    }
    const std::uint32_t cb = image_->geometry().clusterBytes();
    while (length > 0) {
        // One read over the run of consecutive clusters from here on.
        std::size_t index = static_cast<std::size_t>(offset / cb);
        const auto within = static_cast<std::uint32_t>(offset % cb);
        std::uint64_t run = cb - within;
        // With clusters of 4096 bytes and a chain 7, 8, 9, offset 5000 lies 904 bytes into cluster
        // 8. The run starts at 3192 bytes and grows to 7288, so 6000 bytes take a single read.
        while (run < length && index + 1 < chain_.size() && chain_[index + 1] == chain_[index] + 1) {
            run += cb;
            ++index;
        }
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(run, length));
        // index may have moved on to the run's last cluster, so the first one is worked out from
        // the offset again.
        if (!image_->readData(chain_[static_cast<std::size_t>(offset / cb)], within, out, part, error))
            return false;
        out += part;
        offset += part;
        length -= part;
    }
    return true;
}

}  // namespace playersim
