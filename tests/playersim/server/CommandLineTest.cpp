// SPDX-License-Identifier: GPL-3.0-or-later
// The playersim command line.

#include "playersim/server/CommandLine.h"

#include <gtest/gtest.h>

using namespace playersim;

// Checks how parseArguments turns words into settings for serving a player or for a ctl command. A
// good line fills serve or ctl in the result; a bad one leaves both empty and puts a message in
// error. The tests go from full and default serve lines, through ctl, to refusals and the exact
// limits of sizes and clusters. Suffixes are binary, so 256M is 256 << 20 bytes, and a plain
// number is a count of bytes.
TEST(PlayersimCommandLine, ServeArgumentsSetTheMemories) {
    std::string error;
    const Arguments a = parseArguments({"--dir", "/x", "--internal-size", "256M", "--internal-cluster", "32K",
                                        "--card-size", "1G", "--card-cluster", "4096", "--no-card", "--device", "/d"},
                                       &error);
    ASSERT_TRUE(a.serve) << error;
    EXPECT_EQ(a.serve->folder, "/x");
    EXPECT_EQ(a.serve->devicePath, "/d");
    EXPECT_EQ(a.serve->options.internal.sizeBytes, 256u << 20);
    EXPECT_EQ(a.serve->options.internal.clusterBytes, 32768u);
    EXPECT_EQ(a.serve->options.card.sizeBytes, 1u << 30);
    EXPECT_EQ(a.serve->options.card.clusterBytes, 4096u);
    // --no-card takes no value: the word after it, --device, must still be read as an option of
    // its own.
    EXPECT_FALSE(a.serve->options.cardInserted);

    // With the folder alone given, the remaining settings must come from the defaults, card
    // inserted included.
    const Arguments defaults = parseArguments({"--dir", "d"}, &error);
    ASSERT_TRUE(defaults.serve);
    EXPECT_EQ(defaults.serve->options.internal.sizeBytes, 128u << 20);
    EXPECT_EQ(defaults.serve->options.card.clusterBytes, 32768u);
    EXPECT_TRUE(defaults.serve->options.cardInserted);
}

TEST(PlayersimCommandLine, CtlTakesTheDeviceAndTheCommandWords) {
    std::string error;
    const Arguments a = parseArguments({"ctl", "--device", "/d", "corrupt", "read-n", "70"}, &error);
    ASSERT_TRUE(a.ctl) << error;
    EXPECT_EQ(a.ctl->devicePath, "/d");
    // The words after the device keep their order and stay text; "70" is not turned into a number
    // here.
    EXPECT_EQ(a.ctl->command, (std::vector<std::string>{"corrupt", "read-n", "70"}));
}

TEST(PlayersimCommandLine, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {},                                            // no folder
        {"--dir"},                                     // no value
        {"--dir", "d", "--internal-cluster", "3000"},  // not a power of two
        {"--dir", "d", "--card-cluster", "128K"},      // above 64 KiB
        {"--dir", "d", "--card-size", "12X"},
        {"--dir", "d", "--internal-size", "0"},
        {"--dir", "d", "--bogus", "1"},
        {"ctl"},
    };
    for (const auto& args : bad) {
        // A fresh string for each line, so a message left by an earlier case cannot pass for this
        // one's.
        std::string error;
        const Arguments a = parseArguments(args, &error);
        EXPECT_FALSE(a.serve || a.ctl);
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlayersimCommandLine, OffersOnlyMemoriesTheProgramCanUse) {
    // These rules are compared word for word, so a change to the parser's wording must be made
    // here too. A refusal reads as option, rule, then the value as typed: "not 2K", never "not
    // 2048".
    const std::string clusters =
        "a cluster is a power of two from 4K to 64K bytes (the program moves whole clusters in 4096-byte blocks)";
    const std::string sizes =
        "a memory is at most 4294967295 bytes (the program reads its total and free bytes as "
        "32-bit numbers)";
    struct Case {
        std::string option;
        std::string value;
        std::uint64_t accepted;  // 0: refused with `refusal`
        std::string refusal;
    };
    // The rows sit on both sides of each limit. 4294967295 is the largest 32-bit number and is
    // accepted; 4G is one more and is refused. 3G (3221225472) is too big for a signed 32-bit
    // number but must still pass.
    const std::vector<Case> cases = {
        {"--internal-cluster", "4K", 4096, ""},
        {"--card-cluster", "65536", 65536, ""},
        {"--internal-cluster", "8192", 8192, ""},
        {"--internal-cluster", "512", 0, "--internal-cluster: " + clusters + ", not 512"},
        {"--card-cluster", "2K", 0, "--card-cluster: " + clusters + ", not 2K"},
        {"--card-cluster", "128K", 0, "--card-cluster: " + clusters + ", not 128K"},
        {"--internal-cluster", "12K", 0, "--internal-cluster: " + clusters + ", not 12K"},
        {"--internal-cluster", "0", 0, "--internal-cluster: " + clusters + ", not 0"},
        {"--internal-size", "4294967295", 4294967295u, ""},
        {"--card-size", "3G", 3ull << 30, ""},
        {"--card-size", "4G", 0, "--card-size: " + sizes + ", not 4G"},
        {"--internal-size", "4294967296", 0, "--internal-size: " + sizes + ", not 4294967296"},
        {"--internal-size", "5G", 0, "--internal-size: " + sizes + ", not 5G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.value);
        std::string error;
        const Arguments a = parseArguments({"--dir", "d", c.option, c.value}, &error);
        if (c.accepted == 0) {
            EXPECT_FALSE(a.serve);
            EXPECT_EQ(error, c.refusal);
            // A refused line has no serve to look into, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(a.serve) << error;
        // rfind with position 0 matches at the very start only, so this asks whether the option
        // begins with "--internal"; other options here belong to the card.
        const MemoryOptions& m =
            c.option.rfind("--internal", 0) == 0 ? a.serve->options.internal : a.serve->options.card;
        // The option's name picks the field to compare: "--card-size 3G" looks at the card's
        // sizeBytes, "--card-cluster 65536" at its clusterBytes.
        EXPECT_EQ(c.option.find("cluster") != std::string::npos ? m.clusterBytes : m.sizeBytes, c.accepted);
    }
}
