// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MP3 format a conversion is asked for, and the texts that name the formats.

#include <string>

namespace soundshift {

struct Mp3Settings {
    int kbps = 32;     // constant bit rate
    int channels = 2;  // 1 mono, 2 stereo (the voice on both channels)
    int frequencyHz = 44100;
    int quality = 2;     // 1 fast, 2 normal, 3 best
    int vbrMaxKbps = 0;  // > 0: variable bit rate up to this
    int vbrQuality = 5;  // 0 (best) to 9, for a variable bit rate
};

// What the encoder chose for some settings, read back from it once it was set up.
struct Mp3FormatUsed {
    int mpegVersion = 1;  // 1, 2 or 25 (MPEG-2.5)
    int frequencyHz = 0;
    int channels = 0;
    bool jointStereo = false;
    bool variable = false;
    int kbps = 0;  // the constant bit rate
    int vbrQuality = 0;
    int vbrMaxKbps = 0;
};

// "MPEG-1 Layer III, 44100 Hz, joint stereo, 32 kbit/s CBR" or, for a variable bit rate,
// "MPEG-1 Layer III, 44100 Hz, joint stereo, VBR quality 5 up to 192 kbit/s".
std::string describeMp3Format(const Mp3FormatUsed& used);
// "G.726 32 kbit/s, 8000 Hz mono"; a code that names no rate: "G.726 rate code 7: not a G.726 rate".
std::string describeG726Format(int rateCode);

}  // namespace soundshift
