// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoiceTools.h"

#include "support/FileBytes.h"
#include "support/ProgramRunner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace voicetest {

using testsupport::ProgramRun;
using testsupport::runProgram;

namespace {

// Runs SoX, ffmpeg and ffprobe as child processes that exchange files with the tests, and measures
// the samples they produce. The functions that write a file return their outcome through
// failure(): empty for exit status 0, otherwise the step, the status and the tool's error output,
// so a test can compare with "" and see the cause. probeMp3 reports through the error field of its
// result instead. Raw files are 16-bit little-endian throughout, which readSamples relies on.
std::string failure(const ProgramRun& run, const std::string& what) {
    return run.status == 0 ? std::string() : what + " failed (" + std::to_string(run.status) + "): " + run.err;
}

// Sun .au encodings of G.726 as SoX reads them.
int auEncoding(int kbps) {
    // SoX has no 16 kbit/s G.726, so that rate falls through to 0 like any other without a code.
    switch (kbps) {
    case 24: return 25;
    case 32: return 23;
    case 40: return 26;
    default: return 0;
    }
}

// Goes from the top byte down, as .au headers require: 8000 is 0x1F40 and becomes 00 00 1F 40.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

// The triangle wave glides from 120 to 220 Hz, and the tremolo dips it three times a second. The
// closing gain sets the peak to -10 dB of full scale, so the level hardly depends on the effects
// before it.
std::string makeSpeech(const std::string& rawPath, double seconds, double silentSeconds) {
    // -D: no dither, so the same signal every time.
    // clang-format off
    std::vector<std::string> argv = {"sox", "-D", "-n", "-r", std::to_string(VoiceHz), "-c", "1", "-b", "16", "-e", "signed",
                                     "-t", "raw", rawPath, "synth", std::to_string(seconds), "triangle", "120-220",
                                     "vol", "0.5", "tremolo", "3", "70", "lowpass", "1500", "gain", "-n", "-10"};
    // clang-format on
    if (silentSeconds > 0) {
        // Added at the end of the chain, so the silence is inserted after all the other effects;
        // "4.000000@0" means 4 s at position 0.
        argv.push_back("pad");
        argv.push_back(std::to_string(silentSeconds) + "@0");
    }
    return failure(runProgram(argv), "sox synth");
}

std::string encodeG726(const std::string& rawPath, int kbps, const std::string& g726Path) {
    // At 8000 samples a second the bit rate fixes the code word size: 32 kbit/s gives 4 bits a
    // sample, 24 gives 3.
    return failure(
        runProgram({"ffmpeg", "-v", "error", "-y", "-f", "s16le", "-ar", std::to_string(VoiceHz), "-ac", "1", "-i",
                    rawPath, "-c:a", "g726le", "-b:a", std::to_string(kbps) + "k", "-f", "g726le", g726Path}),
        "ffmpeg g726le");
}

std::string soxDecodeG726(const std::string& g726Path, int kbps, const std::string& rawPath) {
    constexpr std::uint32_t AuMagic = 0x2e736e64;  // ".snd"
    constexpr std::uint32_t HeaderSize = 32;       // 24 bytes and an empty annotation
    const std::vector<std::uint8_t> words = testsupport::readFileBytes(g726Path);
    std::vector<std::uint8_t> au;
    // Six 32-bit fields in fixed order: magic, offset of the sound, its size in bytes, encoding,
    // sample rate, channels.
    putBigEndian(au, AuMagic);
    putBigEndian(au, HeaderSize);
    putBigEndian(au, static_cast<std::uint32_t>(words.size()));
    putBigEndian(au, static_cast<std::uint32_t>(auEncoding(kbps)));
    putBigEndian(au, VoiceHz);
    putBigEndian(au, 1);
    // The fields fill 24 bytes; the zeros up to 32 are the annotation, and the sound must start
    // exactly at the offset declared above.
    au.resize(HeaderSize, 0);
    au.insert(au.end(), words.begin(), words.end());
    const std::string auPath = g726Path + ".au";
    testsupport::writeFileBytes(auPath, au);
    // -L forces the low byte first, the order readSamples expects.
    return failure(runProgram({"sox", auPath, "-t", "raw", "-e", "signed", "-b", "16", "-L", rawPath}), "sox decode");
}

std::string decodeMp3(const std::string& mp3Path, const std::string& rawPath) {
    // The pan filter picks the first channel instead of mixing them, so the level of a stereo file
    // is that of one channel. The sample rate stays that of the MP3.
    return failure(
        runProgram({"ffmpeg", "-v", "error", "-y", "-i", mp3Path, "-af", "pan=mono|c0=c0", "-f", "s16le", rawPath}),
        "ffmpeg mp3 decode");
}

std::vector<std::int16_t> readSamples(const std::string& rawPath) {
    const std::vector<std::uint8_t> bytes = testsupport::readFileBytes(rawPath);
    // Halving rounds down, so an odd last byte is dropped and the loop never reads past the end.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // The bytes are joined as a non-negative int, and the cast restores the sign: FF FF is 65535
    // and becomes -1.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

double signalToNoiseDb(const std::vector<std::int16_t>& signal, const std::vector<std::int16_t>& test) {
    double power = 0, noise = 0;
    const std::size_t n = std::min(signal.size(), test.size());
    for (std::size_t i = 0; i < n; ++i) {
        power += double(signal[i]) * signal[i];
        const double d = double(signal[i]) - test[i];
        noise += d * d;
    }
    // The floor of 1 keeps identical signals from dividing by zero. A difference a tenth as large
    // as the signal gives a power ratio of 100, so 20 dB.
    return 10 * std::log10(power / std::max(noise, 1.0));
}

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples)
        sum += double(s) * s;
    // No samples count as silence; without the check this would be 0 / 0.
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

Mp3Probe probeMp3(const std::string& path) {
    Mp3Probe probe;
    const ProgramRun run = runProgram({"ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", path});
    if (run.status != 0) {
        probe.error = "ffprobe failed: " + run.err;
        return probe;
    }
    // With exceptions switched off, bad JSON gives a discarded value, which the next check turns
    // into an error text.
    const nlohmann::json info = nlohmann::json::parse(run.out, nullptr, false);
    if (info.is_discarded() || !info.contains("streams") || info["streams"].empty()) {
        probe.error = "ffprobe found no stream: " + run.out;
        return probe;
    }
    const nlohmann::json& stream = info["streams"][0];
    // ffprobe writes these figures as JSON strings, such as "44100", so they are parsed from text;
    // a missing one becomes 0. The channel count is a real JSON number and is read directly.
    auto number = [](const nlohmann::json& object, const char* key) {
        return object.contains(key) ? std::stod(object[key].get<std::string>()) : 0.0;
    };
    probe.codec = stream.value("codec_name", "");
    probe.sampleRate = static_cast<int>(number(stream, "sample_rate"));
    probe.channels = stream.value("channels", 0);
    probe.bitRate = static_cast<long>(number(stream, "bit_rate"));
    probe.duration = number(stream, "duration");
    probe.startTime = number(stream, "start_time");
    if (info.contains("format") && info["format"].contains("tags"))
        for (const auto& [key, value] : info["format"]["tags"].items()) {
            // The case of tag keys can vary, so they are lowered for lookup; of two keys that
            // differ only in case, the later one stays.
            std::string lower = key;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            probe.tags[lower] = value.get<std::string>();
        }
    return probe;
}

}  // namespace voicetest
