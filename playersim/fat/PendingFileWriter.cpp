#include "playersim/fat/PendingFileWriter.h"

#include <algorithm>

namespace playersim {

PendingFileWriter::PendingFileWriter(std::shared_ptr<FatImage> image, FatNewFile file,
                                     std::vector<std::uint32_t> clusters, std::vector<std::uint32_t> spare)
    : image_(std::move(image)),
      file_(std::move(file)),
      clusters_(std::move(clusters)),
      spare_(std::move(spare)),
      generation_(image_->generation()) {}

PendingFileWriter::~PendingFileWriter() {
    if (!committed_) {
        image_->release(clusters_, generation_);
        image_->release(spare_, generation_);
    }
}

bool PendingFileWriter::usable(std::string* error) const {
    if (committed_) {
        if (error) *error = "file already committed";
        return false;
    }
    if (generation_ != image_->generation()) {
        if (error) *error = "volume was formatted while the file was being written";
        return false;
    }
    return true;
}

bool PendingFileWriter::append(const std::uint8_t* data, std::size_t length, std::string* error) {
    if (!usable(error)) return false;
    if (length > file_.size - written_) {
        if (error) *error = "more data than the file's size";
        return false;
    }
    const std::uint32_t cb = image_->geometry().clusterBytes();
    while (length > 0) {
        auto offset = static_cast<std::uint32_t>(written_ % cb);
        std::size_t part = std::min<std::size_t>(length, cb - offset);
        if (!image_->writeData(clusters_[written_ / cb], offset, data, part, error)) return false;
        data += part;
        length -= part;
        written_ += part;
    }
    return true;
}

bool PendingFileWriter::commit(std::string* error) {
    if (!usable(error)) return false;
    if (written_ != file_.size) {
        if (error)
            *error = "file incomplete: " + std::to_string(written_) + " of " + std::to_string(file_.size) + " bytes";
        return false;
    }
    // The directory takes what it needs to grow now; the spare reservation only kept it free.
    image_->release(spare_, generation_);
    spare_.clear();
    if (!image_->addFile(file_, clusters_, error)) return false;
    committed_ = true;
    return true;
}

}  // namespace playersim
