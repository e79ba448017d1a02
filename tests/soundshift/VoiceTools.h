// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The public audio tools the converter's tests check against: SoX makes speech-like test
// signals and decodes G.726 on its own, ffmpeg encodes G.726 and decodes MP3, ffprobe
// reads MP3 files.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace voicetest {

constexpr int VoiceHz = 8000;

// Writes `seconds` of a speech-like signal (a voiced buzz with a gliding pitch and a
// syllable rhythm), 16-bit mono at 8000 Hz, headerless, after `silentSeconds` of silence.
// The text of a failure, or empty.
std::string makeSpeech(const std::string& rawPath, double seconds, double silentSeconds = 0);
// Encodes 16-bit 8000 Hz samples into headerless G.726 at `kbps` in the RFC 3551 order.
std::string encodeG726(const std::string& rawPath, int kbps, const std::string& g726Path);
// SoX's decoding of G.726 code words (24, 32 or 40 kbit/s) in a Sun .au file made of them.
std::string soxDecodeG726(const std::string& g726Path, int kbps, const std::string& rawPath);
// ffmpeg's decoding of an MP3 file into 16-bit samples of its first channel.
std::string decodeMp3(const std::string& mp3Path, const std::string& rawPath);

std::vector<std::int16_t> readSamples(const std::string& rawPath);
// The ratio of the signal's power to that of the difference, in dB, over their common length.
double signalToNoiseDb(const std::vector<std::int16_t>& signal, const std::vector<std::int16_t>& test);
double rms(const std::vector<std::int16_t>& samples);

struct Mp3Probe {
    std::string error;  // why ffprobe could not tell
    std::string codec;
    int sampleRate = 0;
    int channels = 0;
    long bitRate = 0;
    double duration = 0;                      // seconds, of the stream
    double startTime = 0;                     // the encoder's delay the file declares
    std::map<std::string, std::string> tags;  // of the file, keys in lower case
};
Mp3Probe probeMp3(const std::string& path);

}  // namespace voicetest
