// SPDX-License-Identifier: GPL-3.0-or-later
// A download or an upload the link fails in the middle of a file says why: after the
// reason of the step comes the cause the link kept (no answer within the request's
// time-out, the player gone, the player's refusal), in the hub's language.

#include "TransferRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace transfertest;
using playerfiles::FileResult;
using playerfiles::Outcome;

namespace {

constexpr std::size_t FourClusters = 4 * 32768;

struct Case {
    const char* what;
    bool internal;
    int languageId;
    std::function<void(playersim::Player&)> fault;  // once two data blocks went over the link
    std::string fileReason;
};

// `fault` once, at the first message pump after `blocks` data requests `block` of the file.
void faultAfterBlocks(TransferRig& rig, const char* block, int blocks,
                      const std::function<void(playersim::Player&)>& fault) {
    auto done = std::make_shared<bool>(false);
    rig.ui.onPump = [&rig, block, blocks, fault, done] {
        if (rig.countSinceMark(block) >= blocks && !std::exchange(*done, true))
            fault(rig.player());
    };
}

void stall(playersim::Player& player) { player.stallNextRequest(); }
void pull(playersim::Player& player) { player.pullCable(); }
void refuse(playersim::Player& player) { player.failNthRequest(1); }

// The data blocks of each memory's data phase: whole blocks on the internal memory, pairs
// of sector records on the card.
const char* downloadBlock(bool internal) { return internal ? "write 4096" : "write 1152"; }

}  // namespace

TEST(TransferFailureCause, ADownloadSaysWhyTheLinkFailedDuringTheData) {
    const Case cases[] = {
        {"the cable is pulled", true, 1033, pull,
         "the link failed during the data: the player is gone (cable pulled?)"},
        {"a block is not answered", true, 1033, stall, "the link failed during the data: no answer within 5 s"},
        {"a block is refused", true, 1033, refuse, "the link failed during the data: the player refused it"},
        {"a block to the card is not answered", false, 1033, stall,
         "the link failed during the data: no answer within 20 s"},
        {"the cable is pulled, in Korean", true, 1042, pull,
         "데이터를 보내는 중에 통신에 실패했습니다: 플레이어가 사라졌습니다 (케이블이 빠졌나요?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig rig(c.internal);
        rig.frame.setLanguage(c.languageId);
        rig.writePcFile("big.bin", patternBytes(FourClusters, 3));
        faultAfterBlocks(rig, downloadBlock(c.internal), 2, c.fault);

        EXPECT_EQ(rig.download({"big.bin"}), 0);
        EXPECT_EQ(rig.frame.report.outcome, Outcome::Failed);
        EXPECT_EQ(rig.frame.report.reason, "big.bin: " + c.fileReason);
        ASSERT_EQ(rig.frame.report.files.size(), 1u);
        EXPECT_EQ(rig.frame.report.files[0].result, FileResult::Failed);
        EXPECT_EQ(rig.frame.report.files[0].reason, c.fileReason);
    }
}

TEST(TransferFailureCause, AnUploadSaysWhyTheLinkFailedDuringTheData) {
    const Case cases[] = {
        {"the cable is pulled", true, 1033, pull, "the link failed: the player is gone (cable pulled?)"},
        {"a block is not answered", true, 1033, stall, "the link failed: no answer within 5 s"},
        {"a block from the card is not answered", false, 1033, stall, "the link failed: no answer within 30 s"},
        {"a block is refused, in Korean", true, 1042, refuse, "통신에 실패했습니다: 플레이어가 거부했습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig rig(c.internal);
        rig.seedPlayer({{"song.bin", patternBytes(FourClusters, 6)}});
        rig.frame.setLanguage(c.languageId);
        faultAfterBlocks(rig, "read 4096", 2, c.fault);

        EXPECT_EQ(rig.upload({"song.bin"}), 0);
        EXPECT_EQ(rig.frame.report.outcome, Outcome::Failed);
        EXPECT_EQ(rig.frame.report.reason, c.fileReason);
        ASSERT_EQ(rig.frame.report.files.size(), 1u);
        EXPECT_EQ(rig.frame.report.files[0].result, FileResult::Failed);
        EXPECT_EQ(rig.frame.report.files[0].reason, c.fileReason);
    }
}
