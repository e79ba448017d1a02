// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Brings the decoded voice from 8000 Hz to the MP3 sample rate with libsoxr: 16-bit
// precision (about 96 dB), the passband kept flat to 90 % of the voice's band (3600 Hz),
// linear phase. It streams: samples go in block by block and come out as floats (-1 to 1)
// aligned with the input, the filter's delay taken out; the end flushes what it holds.
// At 8000 Hz it only converts the samples.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct soxr;

namespace soundshift {

class VoiceResampler {
public:
    VoiceResampler(int inputHz, int outputHz);

    // False when the resampler could not be made for these rates.
    bool valid() const { return passThrough_ || resampler_ != nullptr; }
    // The most samples `inputCount` input samples give (and an end flush gives less).
    std::size_t maxOutput(std::size_t inputCount) const;
    // Replaces `out` with the samples `in` gives; false on a resampler failure.
    bool process(const std::int16_t* in, std::size_t count, std::vector<float>& out);
    // Replaces `out` with what is left at the end of the input.
    bool finish(std::vector<float>& out);

private:
    struct SoxrDeleter {
        void operator()(soxr* resampler) const;
    };
    double ratio_;
    bool passThrough_;
    std::unique_ptr<soxr, SoxrDeleter> resampler_;
};

}  // namespace soundshift
