// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a VoiceSource on a thread of its own, so that decoding and resampling overlap with
// the encoding on the converting thread. Blocks travel through a short bounded queue, so
// memory stays the same whatever the file's length. Ending the feed (or an abort request)
// stops the thread; the destructor waits for it.

#include "soundshift/BoundedQueue.h"
#include "soundshift/VoiceSource.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace soundshift {

struct VoiceBlock {
    VoiceSource::Step step = VoiceSource::Step::Block;
    std::vector<float> samples;
    int readError = 0;
};

class VoiceFeed {
public:
    // Blocks decoded ahead of the encoder: two seconds of voice.
    static constexpr std::size_t BlocksAhead = 8;

    // Starts the thread; it stops early once `abort` is set.
    VoiceFeed(VoiceSource source, const std::atomic<bool>& abort);
    ~VoiceFeed();
    VoiceFeed(const VoiceFeed&) = delete;
    VoiceFeed& operator=(const VoiceFeed&) = delete;

    // The next block, or nothing when none came within `wait`.
    std::optional<VoiceBlock> next(std::chrono::steady_clock::duration wait) { return queue_.popFor(wait); }

private:
    void run();

    VoiceSource source_;
    const std::atomic<bool>& abort_;
    BoundedQueue<VoiceBlock> queue_{BlocksAhead};
    std::thread thread_;
};

}  // namespace soundshift
