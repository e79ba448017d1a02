// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/TransferProgress.h"

#include <cstdio>

namespace transfers {

using playerfiles::ProgressCode;

std::uint64_t unitsOf(std::uint64_t sizeBytes) { return (sizeBytes + 32767) / 32768 * 8; }

void TransferProgress::begin(long fileCount, std::uint64_t totalUnits) {
    totalUnits_ = totalUnits;
    ui_.progressDialogMessage(ProgressCode::FileCount, fileCount);
    ui_.progressDialogMessage(ProgressCode::TotalRange, static_cast<long>(totalUnits));
    startTick_ = ui_.tickCount();
}

void TransferProgress::beginFile(long fileNumber, std::uint64_t fileUnits, const std::string& name) {
    ui_.progressFileName(name);
    ui_.progressDialogMessage(ProgressCode::FileNumber, fileNumber);
    ui_.progressDialogMessage(ProgressCode::CurrentRange, static_cast<long>(fileUnits));
    ui_.progressDialogMessage(ProgressCode::CurrentPos, 0);
    ui_.setProgressRange(0, static_cast<int>(fileUnits));
    ui_.setProgressPos(0);
}

std::uint32_t TransferProgress::elapsed() { return ui_.tickCount() - startTick_; }  // wraps like the tick

std::string TransferProgress::rateText(double bytesPerMs) {
    char text[64];
    std::snprintf(text, sizeof(text), "%5.1f KByte/s", bytesPerMs);
    return text;
}

void TransferProgress::update(bool withRate) {
    const std::uint32_t ms = elapsed();  // 0 ms: rate and speed count as 0
    const double rate = ms == 0 ? 0.0 : static_cast<double>(bytesDone_) / ms;
    if (withRate)
        ui_.setStatusText(playerfiles::PaneRate, rateText(rate));
    ui_.progressDialogMessage(ProgressCode::CurrentPos, ui_.progressPos());
    if (withRate)
        ui_.progressDialogMessage(ProgressCode::Rate, static_cast<long>(rate * 10));
    ui_.progressDialogMessage(ProgressCode::TotalPos, static_cast<long>(bytesDone_ / ProgressUnitBytes));

    // Remaining KB over bytes per millisecond, in seconds. When more was moved than the
    // units announced (the drained cluster ends of an upload) nothing remains.
    const std::uint64_t speed = ms == 0 ? 0 : bytesDone_ / ms;
    const std::uint64_t total = totalUnits_ * ProgressUnitBytes;
    long remaining = 0;
    if (speed > 0 && total > bytesDone_)
        remaining = static_cast<long>((total - bytesDone_) / 1024 / speed);

    // The shown remaining time never grows once a non-zero value was shown.
    if (lastRemaining_ == 0) {
        ui_.progressDialogMessage(ProgressCode::Remaining, remaining);
        lastRemaining_ = remaining;
    } else if (remaining != 0) {
        if (remaining < lastRemaining_)
            lastRemaining_ = remaining;
        ui_.progressDialogMessage(ProgressCode::Remaining, lastRemaining_);
    }
}

}  // namespace transfers
