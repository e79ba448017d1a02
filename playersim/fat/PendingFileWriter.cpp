// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/PendingFileWriter.h"

#include <algorithm>

namespace playersim {

// Takes a new file's data in pieces, gathers it in memory and writes it to clusters reserved
// beforehand, then has the image add the file. append fills the buffer and flushes it when it is
// full; commit flushes the rest, gives the spare clusters back and adds the file. The generation
// noted at construction ties the writer to one state of the volume: once the image's number
// differs, append and commit fail. A writer destroyed without a successful commit releases its
// reservations under that generation.
PendingFileWriter::PendingFileWriter(std::shared_ptr<FatImage> image, FatNewFile file,
                                     std::vector<std::uint32_t> clusters, std::vector<std::uint32_t> spare)
    : image_(std::move(image)),
      file_(std::move(file)),
      clusters_(std::move(clusters)),
      spare_(std::move(spare)),
      generation_(image_->generation()) {}

// A failed commit leaves committed_ false, so the clusters are released here. If it got as far as
// releasing the spare ones, spare_ is empty by now and they are not given back twice.
PendingFileWriter::~PendingFileWriter() {
    if (!committed_) {
        image_->release(clusters_, generation_);
        image_->release(spare_, generation_);
    }
}

bool PendingFileWriter::usable(std::string* error) const {
    if (committed_) {
        if (error)
            *error = "file already committed";
        return false;
    }
    if (generation_ != image_->generation()) {
        if (error)
            *error = "volume was formatted while the file was being written";
        return false;
    }
    return true;
}

bool PendingFileWriter::append(const std::uint8_t* data, std::size_t length, std::string* error) {
    if (!usable(error))
        return false;
    // Subtracting instead of adding avoids overflow, as written_ stays at or below the size. The
    // test comes before any byte is taken, so a refused piece changes nothing.
    if (length > file_.size - written_) {
        if (error)
            *error = "more data than the file's size";
        return false;
    }
    // A small file gathers no more than its size.
    const auto limit = static_cast<std::size_t>(std::min<std::uint64_t>(GatherBytes, file_.size));
    if (gathered_.capacity() < limit)
        gathered_.reserve(limit);
    while (length > 0) {
        // A piece that crosses the limit is split. With a limit of 1,048,576 and 1,000,000 bytes
        // gathered, a piece of 100,000 adds 48,576, causes a flush, and then adds the other
        // 51,424.
        const std::size_t part = std::min(length, limit - gathered_.size());
        gathered_.insert(gathered_.end(), data, data + part);
        data += part;
        length -= part;
        written_ += part;
        if (gathered_.size() == limit && !flush(error))
            return false;
    }
    return true;
}

bool PendingFileWriter::flush(std::string* error) {
    const std::uint32_t cb = image_->geometry().clusterBytes();
    const std::uint8_t* data = gathered_.data();
    std::size_t length = gathered_.size();
    while (length > 0) {
        // One write over the run of consecutive clusters from here on.
        std::size_t index = static_cast<std::size_t>(flushed_ / cb);
        const auto offset = static_cast<std::uint32_t>(flushed_ % cb);
        const std::uint32_t first = clusters_[index];
        std::uint64_t run = cb - offset;
        // With clusters of 4096 bytes numbered 10, 11, 20 and 10,000 bytes gathered from the
        // file's start, the run grows to 8192 and stops at 20. The first write puts 8192 bytes at
        // cluster 10, the second 1808 at cluster 20.
        while (run < length && index + 1 < clusters_.size() && clusters_[index + 1] == clusters_[index] + 1) {
            run += cb;
            ++index;
        }
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(run, length));
        if (!image_->writeData(first, offset, data, part, error))
            return false;
        data += part;
        length -= part;
        flushed_ += part;
    }
    gathered_.clear();
    return true;
}

bool PendingFileWriter::commit(std::string* error) {
    if (!usable(error))
        return false;
    if (written_ != file_.size) {
        if (error)
            *error = "file incomplete: " + std::to_string(written_) + " of " + std::to_string(file_.size) + " bytes";
        return false;
    }
    if (!flush(error))
        return false;
    // The directory takes what it needs to grow now; the spare reservation only kept it free.
    image_->release(spare_, generation_);
    spare_.clear();
    if (!image_->addFile(file_, clusters_, error))
        return false;
    // Set only once addFile has succeeded: from here on the clusters belong to the file, and the
    // destructor must not release them.
    committed_ = true;
    return true;
}

}  // namespace playersim
