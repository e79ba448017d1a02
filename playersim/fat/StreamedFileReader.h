// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of the image read piece by piece through its cluster chain, taken when it was
// opened. Its read claim tells whether the file was erased, or the volume reformatted,
// since: then the chain may lead into another file's data, and every read is refused.

#include "playersim/fat/FatImage.h"
#include "playersim/fat/FatVolume.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace playersim {

class StreamedFileReader : public FatFileReader {
public:
    StreamedFileReader(std::shared_ptr<FatImage> image, std::vector<std::uint32_t> chain, std::uint32_t size,
                       std::shared_ptr<const FatImage::ReadClaim> claim);

    std::uint32_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t length, std::string* error) override;

private:
    std::shared_ptr<FatImage> image_;
    std::vector<std::uint32_t> chain_;
    std::uint32_t size_;
    std::shared_ptr<const FatImage::ReadClaim> claim_;
};

}  // namespace playersim
