// SPDX-License-Identifier: GPL-3.0-or-later
// The PC file calls the transfers and the converter use: a new file is never made over an
// existing one, and the failure says whether an existing file was the reason (the upload
// then tries another temporary name; on any other failure it gives up); a file without a
// name shows up only once linked; a move without replace leaves what is there.

#include "platform/PcFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace {

using platform::PcFile;

TEST(PcFile, CreateNewRefusesAnExistingFileAndSaysSo) {
    testsupport::TempDir dir;
    const std::string path = dir.file("taken");
    std::ofstream(path) << "kept";

    bool existed = false;
    const PcFile refused = PcFile::createNew(path, existed);
    EXPECT_FALSE(refused.isOpen());
    EXPECT_TRUE(existed);
    EXPECT_EQ(PcFile::openForReading(path).size(), 4) << "the existing file is untouched";

    const PcFile missingFolder = PcFile::createNew(dir.file("no-folder/new"), existed);
    EXPECT_FALSE(missingFolder.isOpen());
    EXPECT_FALSE(existed);
}

TEST(PcFile, WrittenBytesReadBackAtOffsetsAndReplaceTheTarget) {
    testsupport::TempDir dir;
    bool existed = true;
    PcFile file = PcFile::createNew(dir.file("new"), existed);
    ASSERT_TRUE(file.isOpen());
    EXPECT_FALSE(existed);
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(file.writeAll(bytes, sizeof bytes));
    EXPECT_TRUE(file.flush());
    file.close();
    EXPECT_FALSE(file.flush()) << "a closed file flushes nothing";

    std::ofstream(dir.file("target")) << "old";
    ASSERT_TRUE(platform::replacePcFile(dir.file("new"), dir.file("target")));
    EXPECT_FALSE(platform::pcPathExists(dir.file("new")));
    const PcFile target = PcFile::openForReading(dir.file("target"));
    EXPECT_EQ(target.readAt(3, 10), (std::vector<std::uint8_t>{4, 5})) << "a read stops at the end";
    EXPECT_EQ(target.size(), 5);
}

TEST(PcFile, AFileWithoutANameAppearsOnlyWhenLinkedAndNeverOverAnother) {
    testsupport::TempDir dir;
    PcFile file = PcFile::createUnnamed(dir.path());
    ASSERT_TRUE(file.isOpen()) << "the temporary folder's file system has nameless files";
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    const std::uint8_t patch[] = {9, 9};
    ASSERT_TRUE(file.writeAll(bytes, sizeof bytes));
    ASSERT_TRUE(file.writeAt(1, patch, sizeof patch));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    std::ofstream(dir.file("taken")) << "kept";
    bool existed = false;
    EXPECT_FALSE(file.linkAs(dir.file("taken"), existed));
    EXPECT_TRUE(existed);
    ASSERT_TRUE(file.linkAs(dir.file("named"), existed));
    file.close();
    EXPECT_EQ(PcFile::openForReading(dir.file("named")).readAt(0, 5), (std::vector<std::uint8_t>{1, 9, 9, 4, 5}));
    EXPECT_EQ(PcFile::openForReading(dir.file("taken")).size(), 4);
}

TEST(PcFile, AMoveWithoutReplaceLeavesAFileThatIsThere) {
    testsupport::TempDir dir;
    std::ofstream(dir.file("from")) << "new";
    std::ofstream(dir.file("taken")) << "kept";
    EXPECT_FALSE(platform::movePcFileNoReplace(dir.file("from"), dir.file("taken")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(PcFile::openForReading(dir.file("taken")).size(), 4);
    EXPECT_TRUE(platform::movePcFileNoReplace(dir.file("from"), dir.file("free")));
    EXPECT_FALSE(platform::pcPathExists(dir.file("from")));
    EXPECT_EQ(PcFile::openForReading(dir.file("free")).size(), 3);
}

}  // namespace
