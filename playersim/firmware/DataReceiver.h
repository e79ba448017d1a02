// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Takes the data phase of one Write file, write by write, in the form the plan gives:
// each write must be the next piece, card sector records must carry a right CRC and
// their zero bytes, and the file's bytes go to the writer in order.

#include "playersim/fat/FatVolume.h"
#include "playersim/firmware/DataPlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace playersim {

class DataReceiver {
public:
    DataReceiver() = default;
    DataReceiver(std::vector<PieceRun> plan, std::uint32_t fileSize);

    // One bulk write. False with `reason` when it is not the piece expected next, when a
    // record is damaged, or when the writer refuses the bytes.
    bool accept(const std::uint8_t* data, std::size_t length, FatFileWriter& writer, std::string& reason);
    bool complete() const { return run_ >= plan_.size(); }
    std::uint64_t fileBytesReceived() const { return received_; }

private:
    bool takeFileBytes(std::uint64_t offset, const std::uint8_t* data, std::uint64_t length, FatFileWriter& writer,
                       std::string& reason);
    bool checkRecord(const std::uint8_t* record, std::string& reason) const;

    std::vector<PieceRun> plan_;
    std::uint32_t fileSize_ = 0;
    std::size_t run_ = 0;
    std::uint64_t index_ = 0;     // write within the run
    std::uint64_t received_ = 0;  // file bytes given to the writer
};

}  // namespace playersim
