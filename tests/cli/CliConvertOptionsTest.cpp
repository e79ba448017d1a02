// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

using cli::parseCommandLine;

// Checks how the convert command line is turned into options, without running a conversion. One
// test covers the defaults and then a value for every option it names; the other covers input that
// must be refused with status 2, a message and no options.
TEST(CliConvertOptions, StartValuesAndGivenValues) {
    auto parsed = parseCommandLine({"convert", "a.g726", "b.g726"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    const cli::CliOptions& o = *parsed.options;
    EXPECT_EQ(o.command, "convert");
    EXPECT_EQ(o.args, (std::vector<std::string>{"a.g726", "b.g726"}));
    // The converter's start values.
    EXPECT_EQ(o.g726RateKbps, 32);
    EXPECT_EQ(o.mp3Kbps, 32);
    EXPECT_EQ(o.sampleRateHz, 44100);
    EXPECT_EQ(o.channels, 2);
    EXPECT_FALSE(o.vbrQuality);

    // This assignment replaces the result that o refers to, so the checks below read through
    // parsed.
    parsed = parseCommandLine({"convert", "a.g726", "--g726-rate", "16", "--bitrate", "64", "--samplerate", "22050",
                               "--channels", "1", "--vbr", "4"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    EXPECT_EQ(parsed.options->g726RateKbps, 16);
    EXPECT_EQ(parsed.options->mp3Kbps, 64);
    EXPECT_EQ(parsed.options->sampleRateHz, 22050);
    EXPECT_EQ(parsed.options->channels, 1);
    EXPECT_EQ(parsed.options->vbrQuality, 4);
}

TEST(CliConvertOptions, ValuesOutsideWhatTheConverterTakesAreUsageErrors) {
    // The first case names no voice file. Each of the others adds one bad value to an otherwise
    // valid command, so a refusal can only come from that value.
    const std::vector<std::vector<std::string>> cases = {
        {"convert"},
        {"convert", "a.g726", "--g726-rate", "20"},
        {"convert", "a.g726", "--channels", "3"},
        {"convert", "a.g726", "--samplerate", "12345"},
        {"convert", "a.g726", "--bitrate", "0"},
        {"convert", "a.g726", "--vbr", "10"},
    };
    for (const auto& argv : cases) {
        SCOPED_TRACE(testing::PrintToString(argv));
        const auto parsed = parseCommandLine(argv);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.status, 2);
        EXPECT_FALSE(parsed.err.empty());
    }
}
