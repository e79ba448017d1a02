// SPDX-License-Identifier: GPL-3.0-or-later
// The two resamplers Debian has for bringing 8000 Hz voice to an MP3 sample rate, set to
// equal quality and measured in the same run: libsoxr (as the conversion component uses
// it: 16-bit precision, flat to 90 % of the voice band, linear phase) against
// libsamplerate's SRC_SINC_MEDIUM_QUALITY (its 97 dB, 90 % bandwidth setting), with
// SRC_SINC_FASTEST (97 dB, 80 %) for reference. Both are fed blocks of 2000 samples (a
// quarter second), as the component feeds its resampler.
//
//   resampler_bench [MINUTES] [RATE]    (default 10 minutes to 44100 Hz)
//
// Quality: for test tones across the voice band, the tone's level after resampling (the
// passband's flatness) and the ratio of the tone to everything else in the output (images,
// aliases, noise) once the best-fitting sine of that frequency is taken out.

#include "bench/support/SpeechLike.h"
#include "soundshift/VoiceResampler.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <samplerate.h>
#include <string>
#include <vector>

namespace {

constexpr int VoiceHz = 8000;
constexpr std::size_t BlockSamples = 2000;
constexpr int Rounds = 3;
constexpr double ToneSeconds = 2;
constexpr double ToneLevel = 0.5;
constexpr double FullScale = 32768.0;

// Takes each block the resampler gives, as an encoder would.
using Sink = std::function<void(const float*, std::size_t)>;
using Resample = std::function<void(const std::vector<std::int16_t>&, const Sink&)>;

void viaSoxr(const std::vector<std::int16_t>& in, int outHz, const Sink& sink) {
    soundshift::VoiceResampler resampler(VoiceHz, outHz);
    std::vector<float> block;
    for (std::size_t at = 0; at < in.size(); at += BlockSamples) {
        resampler.process(in.data() + at, std::min(BlockSamples, in.size() - at), block);
        sink(block.data(), block.size());
    }
    resampler.finish(block);
    sink(block.data(), block.size());
}

void viaSamplerate(const std::vector<std::int16_t>& in, int outHz, int converter, const Sink& sink) {
    int error = 0;
    std::unique_ptr<SRC_STATE, SRC_STATE* (*)(SRC_STATE*)> state(src_new(converter, 1, &error), src_delete);
    const double ratio = static_cast<double>(outHz) / VoiceHz;
    std::vector<float> floats(BlockSamples), block(static_cast<std::size_t>(BlockSamples * ratio) + 64);
    for (std::size_t at = 0; at < in.size() || at == in.size();) {
        const std::size_t n = std::min(BlockSamples, in.size() - at);
        src_short_to_float_array(in.data() + at, floats.data(), static_cast<int>(n));
        SRC_DATA data{};
        data.data_in = floats.data();
        data.input_frames = static_cast<long>(n);
        data.data_out = block.data();
        data.output_frames = static_cast<long>(block.size());
        data.src_ratio = ratio;
        data.end_of_input = at + n >= in.size();
        src_process(state.get(), &data);
        sink(block.data(), static_cast<std::size_t>(data.output_frames_gen));
        at += static_cast<std::size_t>(data.input_frames_used);
        if (data.end_of_input && data.output_frames_gen == 0)
            break;
    }
}

std::vector<float> collect(const Resample& resample, const std::vector<std::int16_t>& in) {
    std::vector<float> out;
    resample(in, [&](const float* samples, std::size_t n) { out.insert(out.end(), samples, samples + n); });
    return out;
}

struct ToneQuality {
    double levelDb;  // the tone's level after resampling against before
    double cleanDb;  // the tone against everything else
};

// Fits a sine of `hz` to the middle of `out` (least squares on sine and cosine).
ToneQuality measureTone(const std::vector<float>& out, int outHz, double hz) {
    const std::size_t skip = out.size() / 10, end = out.size() - skip;
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (std::size_t i = skip; i < end; ++i) {
        const double w = 2 * std::numbers::pi * hz * static_cast<double>(i) / outHz;
        const double s = std::sin(w), c = std::cos(w), y = out[i];
        ss += s * s, cc += c * c, sc += s * c, ys += y * s, yc += y * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double signal = 0, rest = 0;
    for (std::size_t i = skip; i < end; ++i) {
        const double w = 2 * std::numbers::pi * hz * static_cast<double>(i) / outHz;
        const double fit = a * std::sin(w) + b * std::cos(w);
        signal += fit * fit;
        rest += (out[i] - fit) * (out[i] - fit);
    }
    return {20 * std::log10(std::hypot(a, b) / ToneLevel), 10 * std::log10(signal / rest)};
}

std::vector<std::int16_t> tone(double hz) {
    std::vector<std::int16_t> t(static_cast<std::size_t>(ToneSeconds * VoiceHz));
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<std::int16_t>(
            std::lround(ToneLevel * FullScale * std::sin(2 * std::numbers::pi * hz * i / VoiceHz)));
    return t;
}

double seconds(const Resample& resample, const std::vector<std::int16_t>& voice, std::size_t& made) {
    const auto start = std::chrono::steady_clock::now();
    made = 0;
    resample(voice, [&](const float*, std::size_t n) { made += n; });
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10;
    const int outHz = argc > 2 ? std::atoi(argv[2]) : 44100;
    struct Candidate {
        const char* name;
        Resample resample;
    };
    const Candidate candidates[] = {
        {"libsoxr 16-bit, 90 % band", [&](const auto& in, const Sink& sink) { viaSoxr(in, outHz, sink); }},
        {"libsamplerate SINC_MEDIUM (97 dB, 90 %)",
         [&](const auto& in, const Sink& sink) { viaSamplerate(in, outHz, SRC_SINC_MEDIUM_QUALITY, sink); }},
        {"libsamplerate SINC_FASTEST (97 dB, 80 %)",
         [&](const auto& in, const Sink& sink) { viaSamplerate(in, outHz, SRC_SINC_FASTEST, sink); }},
    };
    const double toneHz[] = {300, 1000, 3000, 3400, 3600};

    std::printf("8000 Hz voice to %d Hz\n\nquality: tone level after / tone against everything else\n", outHz);
    std::printf("%-42s", "");
    for (double hz : toneHz)
        std::printf(" %13.0f Hz", hz);
    std::printf("\n");
    for (const Candidate& c : candidates) {
        std::printf("%-42s", c.name);
        for (double hz : toneHz) {
            const ToneQuality q = measureTone(collect(c.resample, tone(hz)), outHz, hz);
            std::printf("  %+5.2f /%5.1f dB", q.levelDb, q.cleanDb);
        }
        std::printf("\n");
    }

    const std::vector<std::int16_t> voice = bench::speechLike(static_cast<std::size_t>(minutes * 60 * VoiceHz));
    std::printf("\nspeed: %.0f minutes of voice in blocks of %zu samples, median of %d interleaved rounds\n", minutes,
                BlockSamples, Rounds);
    std::vector<std::vector<double>> times(std::size(candidates));
    std::vector<std::size_t> made(std::size(candidates));
    for (int round = 0; round < Rounds; ++round)
        for (std::size_t i = 0; i < std::size(candidates); ++i)
            times[i].push_back(seconds(candidates[i].resample, voice, made[i]));
    double soxrMedian = 0;
    for (std::size_t i = 0; i < std::size(candidates); ++i) {
        std::sort(times[i].begin(), times[i].end());
        const double median = times[i][Rounds / 2];
        if (i == 0)
            soxrMedian = median;
        std::printf("%-42s %7.3f s  %6.0fx real time  %zu samples  (%.1fx libsoxr's time)\n", candidates[i].name,
                    median, minutes * 60 / median, made[i], median / soxrMedian);
    }
    return 0;
}
