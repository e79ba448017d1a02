// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress a transfer shows: the progress dialog's codes 1 to 8, the progress control
// and the rate text of status pane 2. Counts are in 4096-byte units; a file of s bytes
// counts ceil(s / 32768) x 8 units. Ranges are passed whole, not cut to 16 bits.

#include "playerfiles/FrameServices.h"

#include <cstdint>
#include <string>

namespace transfers {

constexpr std::uint32_t ProgressUnitBytes = 4096;

std::uint64_t unitsOf(std::uint64_t sizeBytes);

class TransferProgress {
public:
    explicit TransferProgress(playerfiles::FrameServices& ui) : ui_(ui) {}

    // Once per transfer, before the first file: the file count and total units; takes
    // the start tick.
    void begin(long fileCount, std::uint64_t totalUnits);
    // Per file, before its data: its name, number and units (dialog and control).
    void beginFile(long fileNumber, std::uint64_t fileUnits, const std::string& name);

    void addBytes(std::uint64_t bytes) { bytesDone_ += bytes; }
    void advanceControl(int units) { ui_.setProgressPos(ui_.progressPos() + units); }

    // The update after a data block: with the rate, the rate text and code 7 as well.
    void update(bool withRate);

    std::uint64_t bytesDone() const { return bytesDone_; }

    // "%5.1f KByte/s" of bytes per millisecond.
    static std::string rateText(double bytesPerMs);

private:
    std::uint32_t elapsed();

    playerfiles::FrameServices& ui_;
    std::uint32_t startTick_ = 0;
    std::uint64_t bytesDone_ = 0;
    std::uint64_t totalUnits_ = 0;
    long lastRemaining_ = 0;
};

}  // namespace transfers
