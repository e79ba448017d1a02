// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/VoiceResampler.h"

#include <cmath>
#include <soxr.h>

namespace soundshift {

namespace {

constexpr double PrecisionBits = 16;
constexpr double PassbandEnd = 0.9;  // of the input's Nyquist frequency
constexpr double FullScale = 32768.0;
// Room for the samples the filter holds back, given out at the end.
constexpr std::size_t FlushRoom = 4096;

}  // namespace

// Defined here because the header only forward-declares soxr; soxr_delete needs soxr.h.
void VoiceResampler::SoxrDeleter::operator()(soxr* resampler) const { soxr_delete(resampler); }

VoiceResampler::VoiceResampler(int inputHz, int outputHz)
    : ratio_(static_cast<double>(outputHz) / inputHz), passThrough_(inputHz == outputHz) {
    // Equal rates need no resampler, and valid() still holds through passThrough_. Rates of zero
    // or less leave resampler_ null, which valid() reports as false.
    if (passThrough_ || inputHz <= 0 || outputHz <= 0)
        return;
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_16_BITQ, SOXR_LINEAR_PHASE);
    quality.passband_end = PassbandEnd;
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
    io.scale = 1.0;  // soxr scales 16-bit input to -1..1 itself
    soxr_error_t error = nullptr;
    soxr_t made = soxr_create(inputHz, outputHz, 1, &error, &io, &quality, nullptr);
    if (!error)
        resampler_.reset(made);
    else
        soxr_delete(made);
}

std::size_t VoiceResampler::maxOutput(std::size_t inputCount) const {
    // Doubling the rate for 2000 samples gives 4000 + 4096 = 8096 floats of room.
    return static_cast<std::size_t>(std::ceil(static_cast<double>(inputCount) * ratio_)) + FlushRoom;
}

bool VoiceResampler::process(const std::int16_t* in, std::size_t count, std::vector<float>& out) {
    if (passThrough_) {
        out.resize(count);
        // Dividing by 32768 keeps the range within -1 to 1: -32768 becomes exactly -1, and 32767
        // lands just below 1.
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<float>(in[i] / FullScale);
        return true;
    }
    out.resize(maxOutput(count));
    std::size_t taken = 0, given = 0;
    // soxr may take part of the input in one call, so the loop goes on from what it took and
    // appends behind what it gave.
    while (taken < count) {
        std::size_t used = 0, made = 0;
        // With no room left soxr could give nothing, and the check below would take that for a
        // failure.
        if (given == out.size())
            out.resize(out.size() + FlushRoom);
        const soxr_error_t error = soxr_process(resampler_.get(), in + taken, count - taken, &used, out.data() + given,
                                                out.size() - given, &made);
        // A call that neither takes nor gives anything would repeat for ever, so it counts as a
        // failure.
        if (error || (used == 0 && made == 0)) {
            out.clear();
            return false;
        }
        taken += used;
        given += made;
    }
    out.resize(given);
    return true;
}

bool VoiceResampler::finish(std::vector<float>& out) {
    out.clear();
    if (passThrough_)
        return true;
    std::size_t made = 0;
    do {
        const std::size_t start = out.size();
        out.resize(start + FlushRoom);
        // Null input tells soxr that the stream has ended. It then hands out the held samples in
        // pieces of up to 4096, and a call that gives none ends the loop.
        if (soxr_process(resampler_.get(), nullptr, 0, nullptr, out.data() + start, FlushRoom, &made))
            return false;
        out.resize(start + made);
    } while (made > 0);
    return true;
}

}  // namespace soundshift
