// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/Mp3Format.h"

#include "soundshift/G726Decoder.h"

namespace soundshift {

namespace {

// Puts together the texts that name an MP3 or G.726 format, from plain values and without state.
// The MP3 text is built from the values read back from the encoder, so it names what is used and
// not what was asked for.
constexpr int MpegVersion25 = 25;

std::string versionName(int version) {
    return version == MpegVersion25 ? "MPEG-2.5" : "MPEG-" + std::to_string(version);
}

std::string channelsName(const Mp3FormatUsed& used) {
    if (used.channels == 1)
        return "mono";
    return used.jointStereo ? "joint stereo" : "stereo";
}

}  // namespace

std::string describeMp3Format(const Mp3FormatUsed& used) {
    std::string text = versionName(used.mpegVersion) + " Layer III, " + std::to_string(used.frequencyHz) + " Hz, " +
                       channelsName(used) + ", ";
    // A variable stream has no single bit rate, so kbps is left out.
    if (used.variable)
        return text + "VBR quality " + std::to_string(used.vbrQuality) + " up to " + std::to_string(used.vbrMaxKbps) +
               " kbit/s";
    return text + std::to_string(used.kbps) + " kbit/s CBR";
}

std::string describeG726Format(int rateCode) {
    const int bits = g726BitsPerCodeWord(rateCode);
    if (bits == 0)
        return "G.726 rate code " + std::to_string(rateCode) + ": not a G.726 rate";
    // Bits a sample times samples a second: 4 * 8000 / 1000 gives 32.
    return "G.726 " + std::to_string(bits * VoiceSampleRate / 1000) + " kbit/s, " + std::to_string(VoiceSampleRate) +
           " Hz mono";
}

}  // namespace soundshift
