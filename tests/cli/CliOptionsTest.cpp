#include "cli/CliOptions.h"

#include <gtest/gtest.h>

using cli::parseCliOptions;

TEST(CliOptions, AcceptedCommandLines) {
    std::string error;
    auto o = parseCliOptions({"--device", "/x/dev", "--card", "get", "a.mp3", "b.726", "--to", "/tmp", "--overwrite"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->device, "/x/dev");
    EXPECT_TRUE(o->card);
    EXPECT_EQ(o->command, "get");
    EXPECT_EQ(o->args, (std::vector<std::string>{"a.mp3", "b.726"}));
    EXPECT_EQ(o->toDir, "/tmp");
    ASSERT_TRUE(o->overwrite);
    EXPECT_TRUE(*o->overwrite);

    o = parseCliOptions({"format", "--yes"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->yes);

    o = parseCliOptions({"rm", "--", "--odd name"}, error);  // names after -- are names
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->args, (std::vector<std::string>{"--odd name"}));
}

TEST(CliOptions, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--card"},
        {"dance"},
        {"ls", "extra"},
        {"rm"},
        {"put"},
        {"get"},
        {"ls", "--yes"},
        {"put", "a", "--to", "/tmp"},
        {"get", "a", "--overwrite", "--no-overwrite"},
        {"--device"},
        {"ls", "--colour"},
    };
    for (const auto& argv : cases) {
        std::string error;
        EXPECT_FALSE(parseCliOptions(argv, error)) << testing::PrintToString(argv);
        EXPECT_FALSE(error.empty());
    }
}
