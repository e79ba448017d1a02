// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/VoiceSource.h"

#include <cerrno>

namespace soundshift {

// Members initialise in the order the class declares them, so bits_ and decoder_ are ready when
// the buffers are sized from them. 2000 is a multiple of 8, so a block fills whole bytes at any
// code word width: 3 bits give 750 bytes.
VoiceSource::VoiceSource(UniqueFd file, int rateCode, VoicePart part, int outputHz)
    : file_(std::move(file)),
      bits_(g726BitsPerCodeWord(rateCode)),
      decoder_(rateCode),
      resampler_(VoiceSampleRate, outputHz),
      part_(part),
      bytes_(SamplesPerBlock * static_cast<std::size_t>(bits_) / 8),
      samples_(decoder_.maxSamples(bytes_.size())) {}

long VoiceSource::readBytes(std::size_t wanted) {
    std::size_t got = 0;
    // A read may return fewer bytes than asked before the end of the file, so it repeats until the
    // block is full. A signal's interruption is retried.
    while (got < wanted) {
        const ssize_t n = ::read(file_.get(), bytes_.data() + got, wanted - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            readError_ = errno;
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

VoiceSource::Step VoiceSource::next(std::vector<float>& block) {
    const long got = position_ < part_.end ? readBytes(bytes_.size()) : 0;
    if (got < 0)
        return Step::ReadFailed;
    const std::size_t decoded = decoder_.decode(bytes_.data(), static_cast<std::size_t>(got), samples_.data());
    // The samples of this block inside the part.
    const std::uint64_t from = position_;
    const std::uint64_t to = position_ + decoded;
    position_ = to;
    // With a part of 2500 to 5000, the block covering 2000 to 4000 keeps 2500 to 4000, starting
    // 500 samples into samples_.
    const std::uint64_t keepFrom = from > part_.first ? from : part_.first;
    const std::uint64_t keepTo = to < part_.end ? to : part_.end;
    // Reading nothing ends the part too, as when the file is shorter than expected.
    const bool last = got == 0 || to >= part_.end;
    if (keepTo > keepFrom) {
        if (!resampler_.process(samples_.data() + (keepFrom - from), keepTo - keepFrom, block))
            return Step::ResampleFailed;
    } else {
        block.clear();
    }
    if (!last)
        return Step::Block;
    // The resampler still holds the tail of the sound, so it is flushed and joined to the last
    // block.
    std::vector<float> rest;
    if (!resampler_.finish(rest))
        return Step::ResampleFailed;
    block.insert(block.end(), rest.begin(), rest.end());
    return Step::End;
}

}  // namespace soundshift
