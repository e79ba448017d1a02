// SPDX-License-Identifier: GPL-3.0-or-later
// The FAT type a new volume is written in must be the one its cluster count gives, since
// that is how fsck.fat, mtools and every other reader decide it.

#include "VolumeHelpers.h"
#include "playersim/fat/FatVolume.h"
#include "support/FatImageTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using playersim::FatVolume;
using namespace fattest;
using namespace testsupport;

namespace {

// Creates volumes on both sides of each FAT type boundary and compares the type and cluster count
// the volume reports with what fsck.fat reads from the image, then writes a file and has the
// outside tools check it. A second test makes sure that impossible layouts are refused with an
// error text. Sizes are mostly given in sectors, because a single sector can change the type.
constexpr std::uint64_t kSector = 512;
constexpr std::uint64_t kMiB = 1 << 20;

// FAT12 ends at 4084 clusters and FAT16 at 65524. With 4150 sectors, 4085 clusters leave 65
// sectors for everything else; one sector less with the same overhead leaves 4084, a FAT12 count,
// so that volume must be written as FAT12.
TEST(FatGeometry, TypeFollowsTheClusterCountAtEveryBoundary) {
    struct Case {
        const char* what;
        std::uint64_t sizeBytes;
        std::uint32_t clusterBytes;
        unsigned fatBits;
        std::uint64_t clusters;  // 0: not pinned down
    } cases[] = {
        {"largest FAT12", 4141 * kSector, 512, 12, 4084},
        {"FAT16 would fall short: FAT12 with a padded FAT", 4149 * kSector, 512, 12, 4084},
        {"smallest FAT16", 4150 * kSector, 512, 16, 4085},
        {"largest FAT16", 66069 * kSector, 512, 16, 65524},
        {"FAT32 would fall short: FAT16 with a padded FAT", 66580 * kSector, 512, 16, 65523},
        {"smallest FAT32", 66581 * kSector, 512, 32, 65525},
        {"internal memory default", 128 * kMiB, 16384, 16, 0},
        {"card default", 64 * kMiB, 32768, 12, 0},
        {"FAT32 with big clusters", 1024 * kMiB, 4096, 32, 0},
        {"tiny", 64 * 1024, 512, 12, 0},
        {"size not a whole number of sectors", 2 * kMiB + 300, 2048, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        std::string image = dir.file("v.img");
        std::string error;
        auto volume = FatVolume::create(image, c.sizeBytes, c.clusterBytes, &error);
        ASSERT_TRUE(volume) << error;
        EXPECT_EQ(volume->fatBits(), c.fatBits);
        // Computed for every case, since the comparison with fsck.fat below also covers those that
        // pin no count down.
        std::uint64_t clusters = volume->totalBytes() / c.clusterBytes;
        if (c.clusters != 0) {
            EXPECT_EQ(clusters, c.clusters);
        }
        // A partial last sector is dropped: 2 MiB + 300 bytes becomes 4096 sectors, 2097152 bytes.
        EXPECT_EQ(volume->imageBytes(), c.sizeBytes / kSector * kSector);

        FsckLayout layout = fsckLayout(image);
        EXPECT_EQ(layout.fatBits, c.fatBits);
        EXPECT_EQ(layout.clusters, clusters);
        // A file over several clusters reads back through mtools only when mtools reads
        // the FAT with entries of the same width.
        std::uint32_t size =
            std::min<std::uint32_t>(3 * c.clusterBytes - 1, static_cast<std::uint32_t>(volume->freeBytes()));
        // With 512-byte clusters the size is 1535, one byte short of three clusters; the free
        // space caps it on small volumes.
        ASSERT_EQ(writeFile(*volume, newFile("three   bin", "three clusters.bin", size), patternBytes(size, 1)), "");
        EXPECT_TRUE(toolsAgree(image, *volume));
    }
}

// 3072 is a whole number of sectors and still refused, as only powers of two will do. The last
// case asks for about 419 million clusters, above the 2^28 that FAT32's 28-bit numbers can tell
// apart.
TEST(FatGeometry, RefusesLayoutsFatCannotHold) {
    struct Case {
        const char* what;
        std::uint64_t sizeBytes;
        std::uint32_t clusterBytes;
    } cases[] = {
        {"cluster size not a power of two", 4 * kMiB, 3072},
        {"cluster size below a sector", 4 * kMiB, 256},
        {"cluster size above 64 KiB", 64 * kMiB, 131072},
        {"no room for a data cluster", 16 * kSector, 512},
        {"empty", 0, 512},
        {"more clusters than FAT32 numbers", 200ull * 1024 * kMiB, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        std::string error;
        EXPECT_FALSE(FatVolume::create(dir.file("v.img"), c.sizeBytes, c.clusterBytes, &error));
        // A refusal has to come with a reason, not just a null volume.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
