// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures an operation's data phase against the raw channel in interleaved slices:
// after every SliceBlocks blocks of the operation, as many raw requests of the same size
// and direction go to the raw peer. Each slice gives a time per block for either side, and
// the medians over the slices are compared, so that neither side is timed at a moment the
// scheduler favoured and a slow slice does not decide. The time spent on raw slices is
// kept apart, so the operation's own time can be told from it.

#include "platform/DeviceChannel.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace bench {

class SliceMeter {
public:
    static constexpr int SliceBlocks = 256;  // 1 MiB of 4096-byte blocks
    static constexpr std::uint32_t BlockBytes = 4096;
    static constexpr std::uint32_t TimeoutMs = 30000;

    SliceMeter(platform::DeviceHandle& raw, bool rawReads) : raw_(raw), rawReads_(rawReads), block_(BlockBytes, 0x5A) {}

    // A file's data phase begins: the next block starts a slice.
    void fileBegins() {
        inData_ = true;
        blocks_ = 0;
    }

    // Called before each block of the data phase (and at other turns to the window, which
    // are not counted before a file's data phase begins).
    void beforeBlock() {
        if (!inData_)
            return;
        const Clock::time_point now = Clock::now();
        if (blocks_ == SliceBlocks) {
            opBlockSeconds.push_back(seconds(sliceStart_, now) / SliceBlocks);
            rawSlice();
            const Clock::time_point after = Clock::now();
            rawBlockSeconds.push_back(seconds(now, after) / SliceBlocks);
            rawSeconds_ += seconds(now, after);
            sliceStart_ = after;
            blocks_ = 0;
        } else if (blocks_ == 0) {
            sliceStart_ = now;
        }
        ++blocks_;
    }

    // Seconds spent on raw slices while the operation ran.
    double rawSeconds() const { return rawSeconds_; }

    std::vector<double> opBlockSeconds;
    std::vector<double> rawBlockSeconds;

private:
    using Clock = std::chrono::steady_clock;
    static double seconds(Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    }
    void rawSlice() {
        for (int i = 0; i < SliceBlocks; ++i) {
            const bool ok = rawReads_ ? raw_.read(block_.data(), BlockBytes, TimeoutMs)
                                      : raw_.write(block_.data(), BlockBytes, TimeoutMs);
            if (!ok)
                throw std::runtime_error("a raw request failed");
        }
    }

    platform::DeviceHandle& raw_;
    bool rawReads_;
    std::vector<std::uint8_t> block_;
    bool inData_ = false;
    int blocks_ = 0;
    Clock::time_point sliceStart_{};
    double rawSeconds_ = 0;
};

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace bench
