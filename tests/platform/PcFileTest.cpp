// SPDX-License-Identifier: GPL-3.0-or-later
// The PC file calls the transfers and the converter use: a new file is never made over an
// existing one, and the failure says whether an existing file was the reason (the upload
// then tries another temporary name; on any other failure it gives up); a file without a
// name shows up only once linked; a move without replace leaves what is there; only regular
// files are opened for reading, and opening never waits (a fifo would wait for a writer).

#include "platform/PcFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using platform::PcFile;

TEST(PcFile, CreateNewRefusesAnExistingFileAndSaysSo) {
    testsupport::TempDir dir;
    const std::string path = dir.file("taken");
    // The unnamed stream is destroyed at the end of this statement, so the four bytes are flushed
    // and the file is closed before createNew meets the path. The size of 4 checked below is the
    // length of "kept"; a refusal that had truncated the file would give 0.
    std::ofstream(path) << "kept";

    bool existed = false;
    const PcFile refused = PcFile::createNew(path, existed);
    EXPECT_FALSE(refused.isOpen());
    EXPECT_TRUE(existed);
    EXPECT_EQ(PcFile::openForReading(path).size(), 4) << "the existing file is untouched";

    // The flag still holds true from the refusal above, so this call also shows that createNew
    // clears it on a different failure. A leftover true would look like a name clash, and a caller
    // that picks another name on a clash would retry in a folder that does not exist.
    const PcFile missingFolder = PcFile::createNew(dir.file("no-folder/new"), existed);
    EXPECT_FALSE(missingFolder.isOpen());
    EXPECT_FALSE(existed);
}

TEST(PcFile, WrittenBytesReadBackAtOffsetsAndReplaceTheTarget) {
    testsupport::TempDir dir;
    // Starts as true so that the check after the call proves that success writes the flag too.
    bool existed = true;
    PcFile file = PcFile::createNew(dir.file("new"), existed);
    ASSERT_TRUE(file.isOpen());
    EXPECT_FALSE(existed);
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(file.writeAll(bytes, sizeof bytes));
    EXPECT_TRUE(file.flush());
    file.close();
    EXPECT_FALSE(file.flush()) << "a closed file flushes nothing";

    // The old target is three bytes long and the new file five, so the size and the bytes read at
    // the end can come only from the file moved over it.
    std::ofstream(dir.file("target")) << "old";
    ASSERT_TRUE(platform::replacePcFile(dir.file("new"), dir.file("target")));
    EXPECT_FALSE(platform::pcPathExists(dir.file("new")));
    const PcFile target = PcFile::openForReading(dir.file("target"));
    // Offset 3 of the five bytes leaves two, so asking for 10 returns a vector of two, shortened
    // and not padded with zeros.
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
    // Two bytes written at offset 1 replace the 2 and the 3, turning {1, 2, 3, 4, 5} into {1, 9,
    // 9, 4, 5}. The length stays 5.
    ASSERT_TRUE(file.writeAt(1, patch, sizeof patch));
    // Has to come before "taken" is created, since any other entry in the folder would hide the
    // result.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    std::ofstream(dir.file("taken")) << "kept";
    bool existed = false;
    // A refused link must leave the file open with its contents, because the same object is linked
    // under a free name right after.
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
    // The refused move must also leave its source in place: the second move starts from the same
    // path, and the three bytes of "new" are then found at "free". errno is checked directly after
    // the call, before another system call can change it.
    EXPECT_FALSE(platform::movePcFileNoReplace(dir.file("from"), dir.file("taken")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(PcFile::openForReading(dir.file("taken")).size(), 4);
    EXPECT_TRUE(platform::movePcFileNoReplace(dir.file("from"), dir.file("free")));
    EXPECT_FALSE(platform::pcPathExists(dir.file("from")));
    EXPECT_EQ(PcFile::openForReading(dir.file("free")).size(), 3);
}

TEST(PcFile, OnlyRegularFilesOpenForReadingAndNothingElseIsWaitedOn) {
    testsupport::TempDir dir;
    std::ofstream(dir.file("song.mp3")) << "abc";
    // Nothing opens this fifo for writing, so an open that waits would stop the test here instead
    // of failing it.
    ASSERT_EQ(::mkfifo(dir.file("fifo.mp3").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.mp3"));
    std::filesystem::create_symlink(dir.file("song.mp3"), dir.file("link.mp3"));
    std::filesystem::create_symlink(dir.file("fifo.mp3"), dir.file("link-to-fifo.mp3"));
    // bind alone creates the socket's entry in the folder. Nobody connects to it, so listen is not
    // needed.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("socket.mp3");
    // Strictly less keeps one byte for the terminating zero. The copy below does not write one; it
    // comes from the zeroed address.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::string path;
        bool opens;
        std::string why;
    };
    const Case cases[] = {
        {dir.file("song.mp3"), true, ""},
        {dir.file("link.mp3"), true, ""},  // the user's file behind a link is still the user's file
        {dir.file("fifo.mp3"), false, "not a regular file"},
        {dir.file("link-to-fifo.mp3"), false, "not a regular file"},
        {dir.file("socket.mp3"), false, "not a regular file"},
        {dir.file("folder.mp3"), false, "not a regular file"},
        {"/dev/zero", false, "not a regular file"},
        {dir.file("missing.mp3"), false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by the previous path cannot pass for this one, and
        // a successful open is seen to leave it empty.
        std::string why;
        const PcFile file = PcFile::openForReading(c.path, &why);
        EXPECT_EQ(file.isOpen(), c.opens) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        if (c.opens) {
            EXPECT_EQ(file.readAt(0, 8), (std::vector<std::uint8_t>{'a', 'b', 'c'})) << c.path;
        }
    }
    ::close(listener);
}

}  // namespace
