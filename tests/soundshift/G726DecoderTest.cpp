// SPDX-License-Identifier: GPL-3.0-or-later
// The voice decoder against independent decoders: SoX decodes the same G.726 code words
// (which ffmpeg encoded from speech-like audio) at 24, 32 and 40 kbit/s; SoX has no 16
// kbit/s, so there the decoding is compared with the speech it was made from, and must come
// far closer to it than a decoding in the wrong bit order does.

#include "VoiceTools.h"
#include "soundshift/ConversionComponent.h"
#include "soundshift/G726Decoder.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <spandsp.h>

using namespace voicetest;
using soundshift::G726Decoder;

namespace {

constexpr double SpeechSeconds = 10;
// G.726 gives 14-bit samples: one step is 4 in 16 bits. SoX's decoder and ours now and
// then round an isolated sample a step or two apart (a few in 100000); a decoder at the
// wrong rate or bit order differs in nearly every sample.
constexpr int OneStep = 4;
constexpr int MostStepsApart = 4;
constexpr std::size_t DifferingPerMille = 1;

int rateCode(int kbps) { return kbps / 8 - 1; }

std::vector<std::int16_t> decodeAll(int kbps, const std::vector<std::uint8_t>& words) {
    G726Decoder decoder(rateCode(kbps));
    std::vector<std::int16_t> samples(decoder.maxSamples(words.size()));
    samples.resize(decoder.decode(words.data(), words.size(), samples.data()));
    return samples;
}

class G726DecoderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(makeSpeech(speech(), SpeechSeconds), ""); }
    std::string speech() const { return dir.file("speech.raw"); }
    std::vector<std::uint8_t> encoded(int kbps) {
        const std::string path = dir.file("speech" + std::to_string(kbps) + ".g726");
        EXPECT_EQ(encodeG726(speech(), kbps, path), "");
        return testsupport::readFileBytes(path);
    }

    testsupport::TempDir dir;
};

}  // namespace

TEST_F(G726DecoderTest, AgreesWithSoxSampleForSample) {
    for (int kbps : {24, 32, 40}) {
        SCOPED_TRACE(std::to_string(kbps) + " kbit/s");
        const std::vector<std::uint8_t> words = encoded(kbps);
        const std::string wordsPath = dir.file("words.g726"), soxPath = dir.file("sox.raw");
        testsupport::writeFileBytes(wordsPath, words);
        ASSERT_EQ(soxDecodeG726(wordsPath, kbps, soxPath), "");
        const std::vector<std::int16_t> sox = readSamples(soxPath);
        const std::vector<std::int16_t> ours = decodeAll(kbps, words);

        ASSERT_EQ(ours.size(), words.size() * 8 / static_cast<std::size_t>(kbps / 8));
        ASSERT_EQ(ours.size(), sox.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            ASSERT_LE(std::abs(ours[i] - sox[i]), MostStepsApart * OneStep) << "sample " << i;
            differing += ours[i] != sox[i];
        }
        EXPECT_LE(differing, ours.size() * DifferingPerMille / 1000);
    }
}

TEST_F(G726DecoderTest, At16KbpsComesCloseToTheSpeechWhereTheOtherBitOrderDoesNot) {
    const std::vector<std::uint8_t> words = encoded(16);
    const std::vector<std::int16_t> input = readSamples(speech());
    const std::vector<std::int16_t> ours = decodeAll(16, words);

    std::vector<std::int16_t> otherOrder(ours.size() + 1);
    g726_state_t* state = g726_init(nullptr, 16000, G726_ENCODING_LINEAR, G726_PACKING_LEFT);
    otherOrder.resize(
        static_cast<std::size_t>(g726_decode(state, otherOrder.data(), words.data(), static_cast<int>(words.size()))));
    g726_free(state);

    ASSERT_EQ(ours.size(), input.size());
    const double oursDb = signalToNoiseDb(input, ours);
    const double otherDb = signalToNoiseDb(input, otherOrder);
    EXPECT_GT(oursDb, 15.0);
    EXPECT_GT(oursDb, otherDb + 10.0) << "ours " << oursDb << " dB, the other order " << otherDb << " dB";
}

TEST_F(G726DecoderTest, CodeWordsSplitBetweenBlocksDecodeAsOne) {
    // 3- and 5-bit code words cross byte boundaries; blocks of odd sizes cut through them.
    for (int kbps : {24, 40}) {
        SCOPED_TRACE(std::to_string(kbps) + " kbit/s");
        const std::vector<std::uint8_t> words = encoded(kbps);
        const std::vector<std::int16_t> whole = decodeAll(kbps, words);
        G726Decoder decoder(rateCode(kbps));
        std::vector<std::int16_t> pieces;
        std::size_t at = 0;
        for (std::size_t size = 1; at < words.size(); size = size % 13 + 2) {
            const std::size_t n = std::min(size, words.size() - at);
            std::vector<std::int16_t> part(decoder.maxSamples(n));
            part.resize(decoder.decode(words.data() + at, n, part.data()));
            pieces.insert(pieces.end(), part.begin(), part.end());
            at += n;
        }
        EXPECT_EQ(pieces, whole);
    }
}

TEST(G726DecoderRates, OnlyTheFourRateCodesMakeADecoder) {
    for (int code : {soundshift::G726Rate16, soundshift::G726Rate24, soundshift::G726Rate32, soundshift::G726Rate40})
        EXPECT_TRUE(G726Decoder(code).valid()) << code;
    for (int code : {0, 5, -1})
        EXPECT_FALSE(G726Decoder(code).valid()) << code;
}
