// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converter's settings: what the form hands the conversion component. Nothing is kept
// between runs; every converter starts with these values: 32 kbit/s G.726 in, a 32 kbit/s
// 44100 Hz stereo MP3 out at normal quality, constant bit rate.

#include "soundshift/ConversionComponent.h"

namespace soundshift {

struct ConverterSettings {
    short G726Bits = G726Rate32;  // 1 = 16, 2 = 24, 3 = 32, 4 = 40 kbit/s
    int Freq = 44100;             // Hz
    int nChannels = 2;            // 1 mono, 2 stereo
    short MP3Kbps = 32;
    short MP3Quality = 2;  // 1 low/fast, 2 normal, 3 high/slow
    bool MP3VBREnabled = false;
    short MP3VBRMaxBitrate = 192;
    short MP3VBRQuality = 5;
    short MP3Channel = 1;  // 1 dual stereo, 2 joint stereo: kept, not handed over
};

// What SetFormats hands the component (without the format texts, which the form shows).
inline void applySettings(ConversionComponent& component, const ConverterSettings& s) {
    constexpr int ConstantBitRateQuality = 5;
    component.SetMp3Format(s.MP3Kbps, s.nChannels, s.Freq, s.MP3Quality, s.MP3VBREnabled ? s.MP3VBRMaxBitrate : 0,
                           s.MP3VBREnabled ? s.MP3VBRQuality : ConstantBitRateQuality);
    component.SetG726Rate(s.G726Bits);
}

}  // namespace soundshift
