// SPDX-License-Identifier: GPL-3.0-or-later
// A download reads its file as the data phase sends it, a few MiB at a time: files that
// span several of its reads reach both memories byte for byte, and a file that shrinks or
// grows while it is sent fails as changed, leaving nothing of it on the player.

#include "TransferRig.h"

#include "playerfiles/ReasonTexts.h"
#include "support/FatImageTools.h"
#include "transfers/Download.h"
#include "transfers/DownloadStream.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace transfertest;
using testsupport::fsckImage;
using testsupport::mcopyOut;
using transfers::DownloadStream;

namespace {

// Memories that hold files of several of the stream's reads.
playersim::PlayerOptions roomyMemories() {
    playersim::PlayerOptions options;
    options.internal = {32u << 20, 16u << 10};
    options.card = {32u << 20, 32u << 10};
    return options;
}

}  // namespace

TEST(DownloadStream, FilesOfSeveralReadsReachBothMemoriesWhole) {
    // Two windows and a bit, with a tail that is no whole cluster, sector or card unit.
    const std::size_t size = 2 * DownloadStream::WindowBytes + 3 * 16384 + 1000;
    for (const bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal memory" : "card");
        TransferRig rig(internal, roomyMemories());
        const Bytes file = patternBytes(size, 41);
        rig.writePcFile("long.bin", file);
        ASSERT_EQ(rig.download({"long.bin"}), 1);
        bool copied = false;
        EXPECT_EQ(mcopyOut(rig.image(), "long.bin", &copied), file);
        EXPECT_TRUE(copied);
        EXPECT_TRUE(fsckImage(rig.image()).clean);
    }
}

TEST(DownloadStream, AFileChangedWhileItIsSentFailsAndLeavesNothingOnThePlayer) {
    const std::size_t size = 2 * DownloadStream::WindowBytes + 5000;
    const struct Case {
        const char* what;
        std::size_t sizeAfter;
    } cases[] = {
        {"shrinks into its second read", DownloadStream::WindowBytes + DownloadStream::WindowBytes / 2},
        {"shrinks into its last read", size - 100},
        {"grows", size + 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig rig(true, roomyMemories());
        rig.writePcFile("moving.bin", patternBytes(size, 42));
        rig.mark();
        bool changed = false;
        // Once the first window has gone out, the file changes under the download.
        rig.ui.onPump = [&] {
            if (!changed && rig.countSinceMark("write 4096") > static_cast<int>(DownloadStream::WindowBytes / 4096)) {
                std::filesystem::resize_file(rig.pcPath("moving.bin"), c.sizeAfter);
                changed = true;
            }
        };
        EXPECT_EQ(rig.download({"moving.bin"}), 0);
        ASSERT_TRUE(changed);
        EXPECT_EQ(rig.ui.boxTexts(), std::vector<std::string>{"DownLoad fail!"});
        const std::string reason(playerfiles::reasonTexts(platform::EnglishLanguageId).changedWhileSent);
        ASSERT_FALSE(rig.frame.report.files.empty());
        EXPECT_EQ(rig.frame.report.files.back().reason, reason);
        EXPECT_FALSE(rig.link.deviceOpen());  // the player drops the file it was receiving

        rig.ui.onPump = nullptr;
        rig.list();
        EXPECT_TRUE(rig.rowNames().empty());
        bool copied = true;
        mcopyOut(rig.image(), "moving.bin", &copied);
        EXPECT_FALSE(copied);
        EXPECT_TRUE(fsckImage(rig.image()).clean);
    }
}
