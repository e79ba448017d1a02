// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A speech-like test signal for the converter's benchmarks, made in the program: a voiced
// buzz (harmonics of a pitch gliding between 110 and 220 Hz, falling off with frequency, up
// to the voice band's 3400 Hz) in a syllable rhythm of four a second, 16-bit at 8000 Hz.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace bench {

inline std::vector<std::int16_t> speechLike(std::size_t samples, int hz = 8000) {
    constexpr double LowPitch = 110, HighPitch = 220, GlideHz = 0.3, SyllableHz = 4, VoiceBandHz = 3400;
    constexpr double Level = 6000;
    std::vector<std::int16_t> out(samples);
    double phase = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / hz;
        const double pitch =
            LowPitch + (HighPitch - LowPitch) * 0.5 * (1 + std::sin(2 * std::numbers::pi * GlideHz * t));
        phase += 2 * std::numbers::pi * pitch / hz;
        double v = 0;
        for (int k = 1; k * pitch < VoiceBandHz; ++k)
            v += std::sin(k * phase) / k;
        const double envelope = 0.55 + 0.45 * std::sin(2 * std::numbers::pi * SyllableHz * t);
        out[i] = static_cast<std::int16_t>(Level * envelope * v / 2);
    }
    return out;
}

}  // namespace bench
