// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new file on its way in: its clusters are reserved up front and take the data as it
// arrives, gathered into large writes (one per run of consecutive clusters) so that the
// image sees a few big writes rather than one per block. What is gathered is written
// before the file is committed; the FAT and the directory learn of the file only then.

#include "playersim/fat/FatImage.h"
#include "playersim/fat/FatVolume.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace playersim {

class PendingFileWriter : public FatFileWriter {
public:
    // `clusters` hold the data; `spare` were reserved for the root directory to grow by.
    PendingFileWriter(std::shared_ptr<FatImage> image, FatNewFile file, std::vector<std::uint32_t> clusters,
                      std::vector<std::uint32_t> spare);
    ~PendingFileWriter() override;

    bool append(const std::uint8_t* data, std::size_t length, std::string* error) override;
    std::uint64_t written() const override { return written_; }
    bool commit(std::string* error) override;

    // Bytes gathered before they are written to the image.
    static constexpr std::size_t GatherBytes = 1 << 20;

private:
    bool usable(std::string* error) const;
    // Writes what is gathered to its clusters.
    bool flush(std::string* error);

    std::shared_ptr<FatImage> image_;
    FatNewFile file_;
    std::vector<std::uint32_t> clusters_;
    std::vector<std::uint32_t> spare_;
    std::uint64_t generation_;
    std::uint64_t written_ = 0;  // bytes appended
    std::uint64_t flushed_ = 0;  // of them, bytes on the image
    std::vector<std::uint8_t> gathered_;
    bool committed_ = false;
};

}  // namespace playersim
