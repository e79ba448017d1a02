// SPDX-License-Identifier: GPL-3.0-or-later
// What the listing, the delete and the format report about how they ended, on each way
// out: the outcome the callers act on, with its reason, and each file's result.

#include "FilesRig.h"

#include "playerfiles/Delete.h"
#include "playerfiles/Format.h"
#include "playerfiles/RefreshRoot.h"

#include "support/OutcomeChecks.h"

#include <gtest/gtest.h>

#include <functional>

using namespace playerfiles;
using filestest::FilesRig;
using playersim::Memory;

using testsupport::expectOutcome;
using testsupport::resultsOf;

namespace {

struct Case {
    const char* what;
    std::function<void(FilesRig&)> arrange;  // just before the operation
    Outcome outcome;
    int result = 0;  // the operation's own 1/0, where it has one
};

}  // namespace

TEST(OperationOutcome, Listing) {
    const Case cases[] = {
        {"files on the memory", [](FilesRig& rig) { rig.addFile(Memory::Internal, "SONG    MP3", u"", 10); },
         Outcome::Completed, 1},
        // An empty memory lists completely, though the listing's result is 0.
        {"an empty memory", [](FilesRig&) {}, Outcome::Completed, 0},
        {"no player", [](FilesRig& rig) { rig.player().pullCable(); }, Outcome::Failed, 0},
        {"the Directory request fails", [](FilesRig& rig) { rig.player().failNthRequest(2); }, Outcome::Failed, 0},
        {"a record does not come",
         [](FilesRig& rig) {
             rig.addFile(Memory::Internal, "SONG    MP3", u"", 10);
             rig.player().failNthRequest(9);  // the first record's read
         },
         Outcome::Failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilesRig rig;
        rig.frame.listing.complete();  // what a listing before it left
        c.arrange(rig);
        EXPECT_EQ(B_RefreshRoot(rig.frame), c.result);
        expectOutcome(rig.frame.listing, c.outcome);
    }
}

TEST(OperationOutcome, DeleteReportsTheCommandAndEachFileButNotTheListingAfterIt) {
    struct DeleteCase {
        Case base;
        std::vector<FileResult> files;
    };
    const auto select = [](const std::vector<int>& rows) {
        return [rows](FilesRig& rig) { rig.ui.selectPlayerRows(rows); };
    };
    const DeleteCase cases[] = {
        {{"both files erased", select({0, 1}), Outcome::Completed}, {FileResult::Done, FileResult::Done}},
        {{"nothing selected", select({}), Outcome::Failed}, {}},
        {{"the second erase fails",
          [](FilesRig& rig) {
              rig.ui.selectPlayerRows({0, 1});
              rig.player().failNthRequest(11);  // the second Erase packet
          },
          Outcome::Failed},
         {FileResult::Done, FileResult::Failed}},
        {{"no player",
          [](FilesRig& rig) {
              rig.ui.selectPlayerRows({0});
              rig.player().pullCable();
          },
          Outcome::Failed},
         {}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.base.what);
        FilesRig rig;
        rig.addFile(Memory::Internal, "ONE     MP3", u"", 100);
        rig.addFile(Memory::Internal, "TWO     MP3", u"", 100);
        ASSERT_EQ(B_RefreshRoot(rig.frame), 1);
        c.base.arrange(rig);

        OnDelete(rig.frame);

        expectOutcome(rig.frame.report, c.base.outcome);
        EXPECT_EQ(resultsOf(rig.frame.report), c.files);
    }
}

TEST(OperationOutcome, Format) {
    struct FormatCase {
        Case base;
        bool emptied;  // the memory was formatted, whatever the outcome
    };
    const FormatCase cases[] = {
        {{"confirmed and formatted", [](FilesRig&) {}, Outcome::Completed}, true},
        {{"not confirmed", [](FilesRig& rig) { rig.ui.answers.push_back(MessageAnswer::No); }, Outcome::Cancelled},
         false},
        {{"no player", [](FilesRig& rig) { rig.player().pullCable(); }, Outcome::Failed}, false},
        // Requests of the format: start, Format, its reply, Finish, its reply, end. The
        // memory is formatted by the time the Finish fails.
        {{"the player does not finish", [](FilesRig& rig) { rig.player().failNthRequest(5); }, Outcome::Failed}, true},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.base.what);
        FilesRig rig;
        rig.addFile(Memory::Internal, "SONG    MP3", u"", 10);
        ASSERT_EQ(B_RefreshRoot(rig.frame), 1);
        c.base.arrange(rig);

        OnFormat(rig.frame);

        expectOutcome(rig.frame.report, c.base.outcome);
        EXPECT_EQ(rig.volumeNames(Memory::Internal).empty(), c.emptied);
    }
}
