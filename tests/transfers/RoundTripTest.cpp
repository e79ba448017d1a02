// SPDX-License-Identifier: GPL-3.0-or-later
// Download then upload returns the same bytes on both memories, for sizes around the
// cluster and sector edges; the image stays clean and mcopy agrees.

#include "TransferRig.h"

#include "link/MemorySelection.h"
#include "support/FatImageTools.h"
#include "transfers/Download.h"
#include "transfers/Upload.h"

#include <gtest/gtest.h>

using namespace transfertest;
using testsupport::fsckImage;
using testsupport::FsckReport;
using testsupport::mcopyOut;

TEST(RoundTrip, SizesUpToThreeClustersAndOddTailsOnBothMemories) {
    for (const bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal" : "card");
        // Each memory gets its own rig, so the card run starts without the files of the internal
        // run.
        TransferRig rig(internal);
        const std::size_t cluster = internal ? 16384 : 32768;
        // The sizes sit on and one byte beside the edges. On the internal memory 2 * cluster + 777
        // is 33545 bytes, which ends inside the third cluster, and the last size is 53251, which
        // needs a fourth.
        const std::size_t sizes[] = {1,           511,
                                     512,         513,
                                     4095,        4097,
                                     cluster - 1, cluster,
                                     cluster + 1, 2 * cluster + 777,
                                     3 * cluster, 3 * cluster + 4096 + 3};
        std::vector<std::string> names;
        std::vector<Bytes> contents;
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            names.push_back("file" + std::to_string(i) + "_" + std::to_string(sizes[i]) + ".bin");
            // Each file has its own seed, so data swapped between two files would show up as a
            // difference.
            contents.push_back(patternBytes(sizes[i], static_cast<unsigned>(100 + i)));
        }
        std::vector<std::pair<std::string, Bytes>> files;
        for (std::size_t i = 0; i < names.size(); ++i)
            files.push_back({names[i], contents[i]});
        rig.seedPlayer(files);
        // The upload below goes by these names, so the test stops here if the player's list
        // differs in content or order.
        ASSERT_EQ(rig.rowNames(), names);
        EXPECT_EQ(rig.upload(names), 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(rig.readPcFile(names[i]), contents[i]);
            // mcopy reads the image without the upload code. If only the comparison above fails,
            // the fault is on the upload side; if both fail, look at what was written to the
            // image.
            EXPECT_EQ(mcopyOut(rig.image(), names[i]), contents[i]);
        }
        const FsckReport fsck = fsckImage(rig.image());
        EXPECT_TRUE(fsck.clean) << fsck.output;
    }
}
