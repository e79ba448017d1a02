// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/ProgressEvents.h"

namespace soundshift {

void ProgressEvents::report(std::uint64_t done) {
    // Below 100 until the conversion is complete.
    const int percent = total_ == 0 || done >= total_ ? FullPercent - 1 : static_cast<int>(done * FullPercent / total_);
    if (percent != last_ || untilDue() == std::chrono::steady_clock::duration::zero())
        raise(percent);
}

std::chrono::steady_clock::duration ProgressEvents::untilDue() const {
    const auto due = lastTime_ + ProgressInterval;
    const auto now = std::chrono::steady_clock::now();
    return due > now ? due - now : std::chrono::steady_clock::duration::zero();
}

void ProgressEvents::raise(int percent) {
    last_ = percent;
    if (handler_)
        handler_(percent);
    // The interval counts the converter's work, not the handler's.
    lastTime_ = std::chrono::steady_clock::now();
}

}  // namespace soundshift
