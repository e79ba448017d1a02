// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

using cli::parseCommandLine;

TEST(CliOptions, AcceptedCommandLines) {
    auto parsed =
        parseCommandLine({"--device", "/x/dev", "--card", "get", "a.mp3", "b.726", "--to", "/tmp", "--overwrite"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    const cli::CliOptions& o = *parsed.options;
    EXPECT_EQ(o.device, "/x/dev");
    EXPECT_TRUE(o.card);
    EXPECT_EQ(o.command, "get");
    EXPECT_EQ(o.args, (std::vector<std::string>{"a.mp3", "b.726"}));
    EXPECT_EQ(o.toDir, "/tmp");
    ASSERT_TRUE(o.overwrite);
    EXPECT_TRUE(*o.overwrite);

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
    // Only the first -- ends the options: a later one, and options of the command, are names.
    parsed = parseCommandLine({"get", "--to", "/tmp", "--", "a", "--", "-x.mp3", "--to=/x", "--card"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    EXPECT_EQ(parsed.options->args, (std::vector<std::string>{"a", "--", "-x.mp3", "--to=/x", "--card"}));
    EXPECT_EQ(parsed.options->toDir, "/tmp");
    EXPECT_FALSE(parsed.options->card);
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

// A name that begins with '-' is read as an option, and the parser's own error then says a
// name is missing or an argument was not expected: the error also says where such a name goes.
TEST(CliOptions, AUsageErrorFromANameThatBeginsWithADashSaysToPutItAfterTheSeparator) {
    struct Case {
        std::vector<std::string> argv;
        std::string note;  // empty: none
    };
    const Case cases[] = {
        {{"rm", "-x.mp3"},
         "note: -x.mp3 was read as an option; names that begin with '-' go after '--': "
         "playerdesk-cli rm -- -x.mp3"},
        {{"--card", "get", "--to", "/tmp", "--odd"}, "playerdesk-cli get -- --odd"},
        {{"put", "a.mp3", "-b.mp3", "-c.mp3"}, "playerdesk-cli put -- -b.mp3"},
        {{"convert", "--jobs", "2", "-memo.g726"}, "playerdesk-cli convert -- -memo.g726"},
        {{"rm",
          "-a\x1b"
          "b"},
         "playerdesk-cli rm -- -a\\033b"},  // printed escaped
        // errors with other causes
        {{"ls", "--colour"}, ""},                             // ls takes no names
        {{"get", "a", "--overwrite", "--no-overwrite"}, ""},  // options it has
        {{"convert", "-j4"}, ""},                             // an option with its value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.argv));
        const auto parsed = parseCommandLine(c.argv);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.status, 2);
        if (c.note.empty())
            EXPECT_EQ(parsed.err.find("note:"), std::string::npos) << parsed.err;
        else
            EXPECT_NE(parsed.err.find(c.note), std::string::npos) << parsed.err;
    }
}
