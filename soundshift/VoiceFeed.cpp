// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/VoiceFeed.h"

namespace soundshift {

// Reads voice blocks on a thread of its own and queues them, until the source ends, the abort flag
// is set or the queue refuses a block.
VoiceFeed::VoiceFeed(VoiceSource source, const std::atomic<bool>& abort)
    : source_(std::move(source)), abort_(abort), thread_([this] { run(); }) {}

VoiceFeed::~VoiceFeed() {
    queue_.close();
    thread_.join();
}

void VoiceFeed::run() {
    for (;;) {
        if (abort_.load(std::memory_order_relaxed))
            return;
        VoiceBlock block;
        block.step = source_.next(block.samples);
        block.readError = source_.readError();
        // The block that reports the end is queued too, before the thread stops.
        const bool last = block.step != VoiceSource::Step::Block;
        if (!queue_.push(std::move(block)) || last)
            return;
    }
}

}  // namespace soundshift
