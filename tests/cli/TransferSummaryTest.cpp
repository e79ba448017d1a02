// SPDX-License-Identifier: GPL-3.0-or-later
// The closing summary of put, get and convert: each cause once, with the count and the
// first names of its files, worded in the plural for every cause the program gives.

#include "cli/PluralCause.h"
#include "cli/TransferSummary.h"

#include <gtest/gtest.h>

using cli::Cause;
using cli::pluralCause;
using cli::TransferSummary;

// Checks pluralCause on its own, then the sentence TransferSummary builds with it. A test reports
// names through copied, skipped, failed and notCopied, and compares the whole of text(). A cause
// held by one file follows that file's name as given. A cause held by several is given once after
// their count, in its plural form or, where pluralCause returns nothing, in parentheses.
TEST(PluralCause, EveryCauseTheProgramGivesReadsWellForSeveralFiles) {
    struct Case {
        const char* cause;
        const char* plural;
    };
    // The plural follows a count, as in "2 files do not fit", so "its name is" turns into "whose
    // names are". Words that speak of the player stay singular: "it takes 64 to 192 kbit/s" is
    // kept, while "while it was being sent" becomes "while they were being sent".
    const Case cases[] = {
        // put's own checks
        {"does not exist", "do not exist"},
        {"is not a regular file", "are not regular files"},
        {"cannot be read: Permission denied", "cannot be read: Permission denied"},
        {"its name is not UTF-8 text", "whose names are not UTF-8 text"},
        {"its name is too long for the player (247 UTF-16 units at most)",
         "whose names are too long for the player (247 UTF-16 units at most)"},
        {"its name holds '?', which the player's FAT cannot store",
         "whose names hold '?', which the player's FAT cannot store"},
        {"has the same player name as a file named before", "have the same player name as a file named before"},
        {"exists on the player", "exist on the player"},
        {"has no bit rate the player can read (it takes 64 to 192 kbit/s)",
         "have no bit rate the player can read (it takes 64 to 192 kbit/s)"},
        {"has a bit rate the player does not take (64 to 192 kbit/s)",
         "have a bit rate the player does not take (64 to 192 kbit/s)"},
        {"is empty (0 bytes)", "are empty (0 bytes)"},
        // only the file's own verb changes, not the player's after it
        {"does not fit: the player holds 255 files at most", "do not fit: the player holds 255 files at most"},
        {"does not fit in the player's space", "do not fit in the player's space"},
        // the download's reports
        {"changed while it was being sent", "changed while they were being sent"},
        {"cancelled while it was being sent", "cancelled while they were being sent"},
        // get
        {"is not on the internal memory", "are not on the internal memory"},
        {"exists in the folder and was kept", "exist in the folder and were kept"},
        {"its name cannot name a file in the folder", "whose names cannot name a file in the folder"},
        {"cancelled while it was being copied", "cancelled while they were being copied"},
        // convert
        {"is not a voice file (.g726)", "are not voice files (.g726)"},
        {"is named twice (converted once)", "are named twice (converted once)"},
        {"is reached through too many symbolic links", "are reached through too many symbolic links"},
        {"has the output of another file", "have the output of another file"},
        {"has an output that exists", "have an output that exists"},
        {"cancelled", "cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // Comparing against an optional makes a cause without a plural fail here like a wrong
        // wording, with no empty value read.
        EXPECT_EQ(pluralCause(c.cause), std::optional<std::string>(c.plural));
    }
}

TEST(PluralCause, CausesWithASubjectOfTheirOwnOrAnUnknownOpeningHaveNone) {
    // "isolated", "existsX" and "hasty" begin with the letters of "is", "exists" and "has", so the
    // opening has to match as a whole word. The empty cause must give no plural either.
    for (const char* cause :
         {"the player refused it", "the link failed during the data", "bit rate not supported", "(cancelled)",
          "Invalid file format: /a/b.g726: the file is empty", "isolated", "existsX", "hasty", ""}) {
        SCOPED_TRACE(cause);
        EXPECT_EQ(pluralCause(cause), std::nullopt);
    }
}

TEST(TransferSummary, AFileAloneWithItsCauseReadsAsBefore) {
    TransferSummary summary;
    summary.copied("a.mp3");
    summary.skipped("b.mp3", "exists on the player");
    // This cause has three parts: the full text for a file on its own, the wording that files with
    // the same trouble share, and this file's figures. Here c.mp3 is alone, so the first part is
    // shown.
    summary.skipped("c.mp3", {"does not fit: it needs 32 KB and 16 KB of the player's space is left",
                              "does not fit in the player's space", "needs 32 KB, 16 KB left"});
    summary.failed("d.mp3", "the player refused it");
    summary.notCopied("e.mp3", "(cancelled)");
    // Kinds of outcome are parted by ", " and causes within a kind by "; ". No cause has a second
    // file here, so no "N files" appears.
    EXPECT_EQ(summary.text(),
              "1 copied, 2 skipped: b.mp3 exists on the player; c.mp3 does not fit: it needs 32 KB and 16 KB of "
              "the player's space is left, 1 failed: d.mp3 the player refused it, 1 not copied: e.mp3 (cancelled)");
    EXPECT_FALSE(summary.everyFileCopied());
}

TEST(TransferSummary, ManyFilesWithOneCauseGiveItOnceWithTheCountAndTheFirstNames) {
    TransferSummary summary;
    for (int i = 0; i < 255; ++i)
        summary.copied("in" + std::to_string(i) + ".mp3");
    for (int i = 0; i < 745; ++i)
        summary.skipped("f" + std::to_string(i) + ".mp3", "does not fit: the player holds 255 files at most");
    // A group shows three names at most and counts the rest: 745 - 3 = 742. The count of copied
    // files stands without names.
    EXPECT_EQ(summary.text(),
              "255 copied, 745 skipped: 745 files do not fit: the player holds 255 files at most: f0.mp3, f1.mp3, "
              "f2.mp3 and 742 more");
}

TEST(TransferSummary, GroupsComeInTheOrderOfTheirFirstFile) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, Cause>> skipped;
        std::string text;
    };
    const Cause exists = "exists on the player", empty = "is empty (0 bytes)";
    // The first case takes x, y and z in turn: z joins the group x opened, which stays ahead of
    // y's, and y, alone, keeps the singular "is empty". In the second, the shared wording joins
    // two files whose full texts differ, and the figures move beside the names. In the clash case
    // the count is of files, 3, while the list is by player name: 02.mp3 has two files and 03.mp3
    // one.
    const Case cases[] = {
        {"interleaved causes",
         {{"x.mp3", exists}, {"y.mp3", empty}, {"z.mp3", exists}},
         "0 copied, 3 skipped: 2 files exist on the player: x.mp3 and z.mp3; y.mp3 is empty (0 bytes)"},
        {"each file's own figures beside the names shown",
         {{"a.mp3",
           {"does not fit: it needs 32 KB and 16 KB of the player's space is left",
            "does not fit in the player's space", "needs 32 KB, 16 KB left"}},
          {"b.mp3",
           {"does not fit: it needs 48 KB and 16 KB of the player's space is left",
            "does not fit in the player's space", "needs 48 KB, 16 KB left"}}},
         "0 copied, 2 skipped: 2 files do not fit in the player's space: a.mp3 (needs 32 KB, 16 KB left) and b.mp3 "
         "(needs 48 KB, 16 KB left)"},
        {"causes that differ in their text are apart",
         {{"a.wma", "cannot be read: Permission denied"}, {"b.wma", "cannot be read: Input/output error"}},
         "0 copied, 2 skipped: a.wma cannot be read: Permission denied; b.wma cannot be read: Input/output error"},
        {"files that clash on one player name: the name once, with the files that share it",
         {{"b/02.mp3", Cause::sharedBy("has the same name on the player as a/02.mp3", "clash", "02.mp3")},
          {"b/03.mp3", Cause::sharedBy("has the same name on the player as a/03.mp3", "clash", "03.mp3")},
          {"c/02.mp3", Cause::sharedBy("has the same name on the player as a/02.mp3", "clash", "02.mp3")}},
         "0 copied, 3 skipped: 3 files (clash): 02.mp3 (b/02.mp3 and c/02.mp3) and 03.mp3 (b/03.mp3)"},
        {"a cause with no plural form is shown in parentheses",
         {{"a.mp3", "bit rate not supported"}, {"b.mp3", "bit rate not supported"}},
         "0 copied, 2 skipped: 2 files (bit rate not supported): a.mp3 and b.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new summary for each case, since the groups depend on what was reported before.
        TransferSummary summary;
        for (const auto& [name, why] : c.skipped)
            summary.skipped(name, why);
        EXPECT_EQ(summary.text(), c.text);
    }
}

TEST(TransferSummary, FailuresAndFilesNeverTriedAreSummedUpTheSameWay) {
    // The word given here replaces "copied" both in the count of successes and in "not converted".
    TransferSummary summary("converted");
    summary.copied("a.g726");
    summary.failed("b.g726", "cancelled");
    summary.failed("c.g726", "cancelled");
    // This cause comes with its own parentheses, and the text must not put a second pair around
    // it, unlike "bit rate not supported" above.
    for (const char* name : {"d.g726", "e.g726", "f.g726", "g.g726"})
        summary.notCopied(name, "(cancelled)");
    // "cancelled" has a plural form, the same word, so it follows "2 files" bare. Of the four
    // files not tried, three are named and 4 - 3 = 1 is counted.
    EXPECT_EQ(summary.text(),
              "1 converted, 2 failed: 2 files cancelled: b.g726 and c.g726, 4 not converted: 4 files (cancelled): "
              "d.g726, e.g726, f.g726 and 1 more");
}

TEST(TransferSummary, EveryFileCopiedOnlyWhenNothingWasLeft) {
    TransferSummary none;
    // With nothing reported, no file was left behind, so the answer is true. The text still gives
    // the copied count at zero but drops the other kinds.
    EXPECT_TRUE(none.everyFileCopied());
    EXPECT_EQ(none.text(), "0 copied");
    TransferSummary all;
    all.copied("a.mp3");
    EXPECT_TRUE(all.everyFileCopied());
    // One file left untried is enough to turn the answer, even after a successful copy.
    all.notCopied("b.mp3", "(not tried)");
    EXPECT_FALSE(all.everyFileCopied());
}
