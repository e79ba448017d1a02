#pragma once
// A new file on its way in: its clusters are reserved up front and take the data as it
// arrives; the FAT and the directory learn of the file only on commit().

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

private:
    bool usable(std::string* error) const;

    std::shared_ptr<FatImage> image_;
    FatNewFile file_;
    std::vector<std::uint32_t> clusters_;
    std::vector<std::uint32_t> spare_;
    std::uint64_t generation_;
    std::uint64_t written_ = 0;
    bool committed_ = false;
};

}  // namespace playersim
