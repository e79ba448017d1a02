// SPDX-License-Identifier: GPL-3.0-or-later
// The listing, the delete and the format say why the link failed them: after the reason
// of the step that failed comes the cause the link kept, in the hub's language.

#include "FilesRig.h"

#include "playerfiles/Delete.h"
#include "playerfiles/Format.h"
#include "playerfiles/RefreshRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace playerfiles;
using filestest::FilesRig;
using playersim::Memory;

namespace {

struct Case {
    const char* what;
    int languageId;
    std::function<void(FilesRig&)> arrange;  // just before the operation
    std::string reason;                      // of the operation
    std::string fileReason = {};             // of its first file, for the delete
};

// `fault` once, at the first message pump of the operation.
std::function<void(FilesRig&)> atFirstPump(const std::function<void(playersim::Player&)>& fault) {
    return [fault](FilesRig& rig) {
        auto done = std::make_shared<bool>(false);
        rig.ui.onPump = [&rig, fault, done] {
            if (!std::exchange(*done, true))
                fault(rig.player());
        };
    };
}

void stall(playersim::Player& player) { player.stallNextRequest(); }
void pull(playersim::Player& player) { player.pullCable(); }

}  // namespace

TEST(OperationFailureCause, Listing) {
    const Case cases[] = {
        {"the Directory request is refused", 1033, [](FilesRig& rig) { rig.player().failNthRequest(2); },
         "the player did not take the directory request: the player refused it"},
        {"the first request is not answered", 1033, [](FilesRig& rig) { rig.player().stallNextRequest(); },
         "the player did not answer: no answer within 10 s"},
        {"the first request is not answered, in Korean", 1042, [](FilesRig& rig) { rig.player().stallNextRequest(); },
         "플레이어가 응답하지 않았습니다: 10초 안에 응답이 없었습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilesRig rig;
        rig.frame.setLanguage(c.languageId);
        c.arrange(rig);
        EXPECT_EQ(B_RefreshRoot(rig.frame), 0);
        EXPECT_EQ(rig.frame.listing.outcome, Outcome::Failed);
        EXPECT_EQ(rig.frame.listing.reason, c.reason);
    }
}

TEST(OperationFailureCause, Format) {
    // The format waits for the player pumping messages, between the Finish and its reply.
    const Case cases[] = {
        {"the cable is pulled during the wait", 1033, atFirstPump(pull),
         "the player did not finish the format: the player is gone (cable pulled?)"},
        {"the reply does not come", 1033, atFirstPump(stall),
         "the player did not finish the format: no answer within 5 s"},
        {"the reply does not come, in Korean", 1042, atFirstPump(stall),
         "플레이어가 포맷을 끝내지 못했습니다: 5초 안에 응답이 없었습니다"},
        {"the Format packet is refused", 1033, [](FilesRig& rig) { rig.player().failNthRequest(2); },
         "the player refused the format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilesRig rig;
        rig.frame.setLanguage(c.languageId);
        c.arrange(rig);
        EXPECT_EQ(B_Format(rig.frame), 0);
        EXPECT_EQ(rig.frame.report.outcome, Outcome::Failed);
        EXPECT_EQ(rig.frame.report.reason, c.reason);
    }
}

TEST(OperationFailureCause, DeleteSaysItForTheFileAndTheCommand) {
    // The delete pumps once to draw its dialog before the first erase exchange.
    const Case cases[] = {
        {"the erase is not answered", 1033, atFirstPump(stall),
         "the player did not erase one.mp3: no answer within 10 s",
         "the player did not erase it: no answer within 10 s"},
        {"the erase is refused", 1033, [](FilesRig& rig) { rig.player().failNthRequest(3); },
         "the player did not erase one.mp3: the player refused it",
         "the player did not erase it: the player refused it"},
        {"the erase is refused, in Korean", 1042, [](FilesRig& rig) { rig.player().failNthRequest(3); },
         "플레이어가 one.mp3 파일을 지우지 못했습니다: 플레이어가 거부했습니다",
         "플레이어가 지우지 못했습니다: 플레이어가 거부했습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilesRig rig;
        rig.addFile(Memory::Internal, "ONE     MP3", u"one.mp3", 100);
        ASSERT_EQ(B_RefreshRoot(rig.frame), 1);
        rig.frame.setLanguage(c.languageId);
        rig.ui.selectPlayerRows({0});
        c.arrange(rig);
        EXPECT_EQ(B_Delete(rig.frame), 0);
        EXPECT_EQ(rig.frame.report.reason, c.reason);
        ASSERT_EQ(rig.frame.report.files.size(), 1u);
        EXPECT_EQ(rig.frame.report.files[0].reason, c.fileReason);
    }
}
