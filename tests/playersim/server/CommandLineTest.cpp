// The playersim command line.

#include "playersim/server/CommandLine.h"

#include <gtest/gtest.h>

using namespace playersim;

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
    EXPECT_FALSE(a.serve->options.cardInserted);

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
    EXPECT_EQ(a.ctl->command, (std::vector<std::string>{"corrupt", "read-n", "70"}));
}

TEST(PlayersimCommandLine, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {},                                        // no folder
        {"--dir"},                                 // no value
        {"--dir", "d", "--internal-cluster", "3000"},  // not a power of two
        {"--dir", "d", "--card-cluster", "128K"},  // above 64 KiB
        {"--dir", "d", "--card-size", "12X"},
        {"--dir", "d", "--internal-size", "0"},
        {"--dir", "d", "--bogus", "1"},
        {"ctl"},
    };
    for (const auto& args : bad) {
        std::string error;
        const Arguments a = parseArguments(args, &error);
        EXPECT_FALSE(a.serve || a.ctl);
        EXPECT_FALSE(error.empty());
    }
}
