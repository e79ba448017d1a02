// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

using cli::parseCommandLine;

TEST(CliOptions, AcceptedCommandLines) {
    // Mixes global options before the command with the command's own options after its names. The
    // value of --to is consumed by that option, so "/tmp" must not show up among args.
    auto parsed =
        parseCommandLine({"--device", "/x/dev", "--card", "get", "a.mp3", "b.726", "--to", "/tmp", "--overwrite"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    const cli::CliOptions& o = *parsed.options;
    EXPECT_EQ(o.device, "/x/dev");
    EXPECT_TRUE(o.card);
    EXPECT_EQ(o.command, "get");
    EXPECT_EQ(o.args, (std::vector<std::string>{"a.mp3", "b.726"}));
    EXPECT_EQ(o.toDir, "/tmp");
    // overwrite has three states: true, false and not given. The first check asks whether it was
    // given at all, the second looks at its value.
    ASSERT_TRUE(o.overwrite);
    EXPECT_TRUE(*o.overwrite);

    // Here the option is present but false, which must stay distinct from the plain get below,
    // where it is absent.
    parsed = parseCommandLine({"get", "a", "--no-overwrite"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    ASSERT_TRUE(parsed.options->overwrite);
    EXPECT_FALSE(*parsed.options->overwrite);
    EXPECT_FALSE(parseCommandLine({"get", "a"}).options->overwrite);  // not said: ask

    parsed = parseCommandLine({"format", "--yes"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    EXPECT_TRUE(parsed.options->yes);

    parsed = parseCommandLine({"ls", "-l", "--card"});  // global options after the command
    ASSERT_TRUE(parsed.options) << parsed.err;
    EXPECT_TRUE(parsed.options->longListing);
    EXPECT_TRUE(parsed.options->card);

    parsed = parseCommandLine({"info", "--json"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    EXPECT_TRUE(parsed.options->json);

    parsed = parseCommandLine({"rm", "--", "--odd name", "b"});  // names after -- are names, in order
    ASSERT_TRUE(parsed.options) << parsed.err;
    EXPECT_EQ(parsed.options->args, (std::vector<std::string>{"--odd name", "b"}));
}

// A request for help yields no options even though its status is 0. A caller must therefore test
// options, not status, to know whether there is a command to run.
TEST(CliOptions, HelpAndVersionPrintAndEndWithStatusZero) {
    struct Case {
        std::vector<std::string> argv;
        std::string expected;  // a piece of what is printed
    };
    // Help after a subcommand describes that subcommand. It also wins over missing names: "put"
    // alone is a usage error, but "put --help" is not.
    const Case cases[] = {
        {{"--help"}, "Subcommands:"},         {{"-h"}, "put"},
        {{"put", "--help"}, "FILE"},          {{"get", "-h"}, "--no-overwrite"},
        {{"--version"}, "playerdesk-cli 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.argv));
        const auto parsed = parseCommandLine(c.argv);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.status, 0);
        EXPECT_NE(parsed.out.find(c.expected), std::string::npos) << parsed.out;
        EXPECT_TRUE(parsed.err.empty()) << parsed.err;
    }
}

// Each rejected line leaves options empty and puts its explanation in err.
TEST(CliOptions, UsageErrorsEndWithStatusTwoAndSayWhy) {
    // The cases cover a missing or unknown command, names missing or not wanted, an option of
    // another command, two options that contradict each other, a value missing or empty, and an
    // unknown option. In the last one "ls" is a surplus argument to info, not a second command.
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
        {"--device", "", "ls"},
        {"ls", "--colour"},
        {"info", "ls"},
    };
    for (const auto& argv : cases) {
        SCOPED_TRACE(testing::PrintToString(argv));
        const auto parsed = parseCommandLine(argv);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.status, 2);
        // Only the presence of a message is checked, so its wording can change freely.
        EXPECT_FALSE(parsed.err.empty());
    }
}
