// SPDX-License-Identifier: GPL-3.0-or-later
// playerdesk-cli against a running playersim: the commands work, and afterwards the
// memory images are clean and agree with what the program lists.

#include "CliRig.h"
#include "support/FatImageTools.h"
#include "support/FileBytes.h"
#include "support/ProgramRunner.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

using testsupport::fsckFindings;
using testsupport::mdirNames;
using testsupport::ProgramRun;
using testsupport::readFileText;
using testsupport::runProgram;
using testsupport::writeFileText;

using namespace clitest;

namespace {

// Each test drives the command line program against its own simulated player, with a temporary
// folder standing in for the PC's disk. Files with a computed pattern are put on the player, and
// the results are checked from two sides: through the program's exit status, messages and listing,
// and by reading the memory image with separate FAT tools. The fixture makes a new player and
// folder for every test that uses it, so no files carry over. Where later steps build on a
// command, its status is asserted, which ends the test at the first failure.
class CliAgainstPlayersim : public ::testing::Test {
protected:
    PlayerForCli player;
    testsupport::TempDir pc;
};

}  // namespace

// Walks one player through a whole session, so the order matters: each step counts on the files
// the one before left behind, from four after the put to two after the removal and none after the
// format.
TEST_F(CliAgainstPlayersim, InfoListRemoveAndFormat) {
    ProgramRun info = player.cli({"info"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("internal memory: present"), std::string::npos);
    EXPECT_NE(info.out.find("card: inserted"), std::string::npos);
    EXPECT_NE(info.out.find("Total :  16.0MB"), std::string::npos) << info.out;

    // The names cover a short name, a long one with spaces, a four-character extension and a
    // two-character one. Sizes grow by 7000 from 1000, so the last file has 22000 bytes.
    const std::vector<std::string> names = {"A.mp3", "Long name of a song.mp3", "memo01.g726", "abcdefghij.mp"};
    std::vector<std::string> args = {"put"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        writeFileText(pc.file(names[i]), patterned(1000 + 7000 * i, static_cast<unsigned>(i)));
        args.push_back(pc.file(names[i]));
    }
    ProgramRun put = player.cli(args);
    ASSERT_EQ(put.status, 0) << put.err;

    ProgramRun ls = player.cli({"ls"});
    ASSERT_EQ(ls.status, 0) << ls.err;
    std::vector<std::string> listed = listedNames(ls);
    // The put stores memo01.g726 as memo01.726; the other three names arrive unchanged.
    std::vector<std::string> expected = {"A.mp3", "Long name of a song.mp3", "memo01.726", "abcdefghij.mp"};
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    // Read from the image itself, so a listing that is wrong in the same way as the put would
    // still be caught.
    std::vector<std::string> inImage = mdirNames(player.image("internal"));
    std::sort(inImage.begin(), inImage.end());
    EXPECT_EQ(inImage, expected);
    EXPECT_NE(player.cli({"ls", "-l"}).out.find("Avail : "), std::string::npos);

    // One missing name fails the whole command before the existing A.mp3 is touched.
    ProgramRun missing = player.cli({"rm", "A.mp3", "no such file"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("not on the internal memory: no such file"), std::string::npos) << missing.err;
    EXPECT_EQ(listedNames(player.cli({"ls"})).size(), 4u);  // nothing was deleted

    // Removal goes by the name on the player, hence memo01.726 and not the PC file's name.
    ProgramRun rm = player.cli({"rm", "A.mp3", "memo01.726"});
    ASSERT_EQ(rm.status, 0) << rm.err;
    EXPECT_NE(rm.err.find("Deleting file(s) completed"), std::string::npos);
    inImage = mdirNames(player.image("internal"));
    std::sort(inImage.begin(), inImage.end());
    // Sorting is by byte value, which puts the capital L ahead of the small a.
    EXPECT_EQ(inImage, (std::vector<std::string>{"Long name of a song.mp3", "abcdefghij.mp"}));
    EXPECT_EQ(fsckFindings(player.image("internal")), std::vector<std::string>{});

    // Status 2 marks a command that was refused as given, unlike the 1 for a name that was not
    // found. The two remaining files show that nothing was erased.
    ProgramRun refused = player.cli({"format"});  // no terminal and no --yes
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(mdirNames(player.image("internal")).size(), 2u);

    ProgramRun format = player.cli({"format", "--yes"});
    ASSERT_EQ(format.status, 0) << format.err;
    EXPECT_NE(format.err.find("Format completed"), std::string::npos);
    EXPECT_TRUE(listedNames(player.cli({"ls"})).empty());
    EXPECT_TRUE(mdirNames(player.image("internal")).empty());
    EXPECT_EQ(fsckFindings(player.image("internal")), std::vector<std::string>{});
}

// Both memories belong to the same player, so the internal files are still there while the card is
// tested. The memory's name is part of each file name and also picks the image to inspect.
TEST_F(CliAgainstPlayersim, PutThenGetGivesTheSameBytesOnBothMemories) {
    struct Memory {
        std::string name;
        bool card;
        std::size_t cluster;
    } memories[] = {{"internal", false, 16384}, {"card", true, 32768}};
    for (const Memory& m : memories) {
        SCOPED_TRACE(m.name);
        const std::size_t c = m.cluster;
        // Sizes sit on and around the 512-byte sector and the cluster, where an error of one byte
        // would show. With c = 16384 they include 16383, 16384, 16385, 36863, 49152 and 49929.
        const std::vector<std::size_t> sizes = {1, 100,   511,          513,   4096,       c - 1,
                                                c, c + 1, 2 * c + 4095, 3 * c, 3 * c + 777};
        std::vector<std::string> put = {"put"}, get = {"get"};
        // The memory option is global and goes before the command word, giving "--card put ..."
        // and "--card get ...".
        if (m.card) {
            put.insert(put.begin(), "--card");
            get.insert(get.begin(), "--card");
        }
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::string name = m.name + "-" + std::to_string(sizes[i]) + ".bin";
            writeFileText(pc.file(name), patterned(sizes[i], static_cast<unsigned>(i + 17)));
            put.push_back(pc.file(name));
            get.push_back(name);
        }
        ProgramRun putRun = player.cli(put);
        ASSERT_EQ(putRun.status, 0) << putRun.err;

        // A new folder for each memory means the get meets no existing file and needs no overwrite
        // answer.
        testsupport::TempDir back;
        get.insert(get.end(), {"--to", back.path()});
        ProgramRun getRun = player.cli(get);
        ASSERT_EQ(getRun.status, 0) << getRun.err;

        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::string name = m.name + "-" + std::to_string(sizes[i]) + ".bin";
            const std::string original = readFileText(pc.file(name));
            EXPECT_EQ(readFileText(back.file(name)), original) << name;
            // Takes the same file straight out of the image with mcopy, which tells a fault in the
            // put from one in the get. The ".mcopy" suffix keeps this copy from replacing the one
            // fetched above.
            ProgramRun extracted =
                runProgram({"mcopy", "-n", "-i", player.image(m.name), "::" + name, back.file(name + ".mcopy")});
            EXPECT_EQ(extracted.status, 0) << extracted.err;
            EXPECT_EQ(readFileText(back.file(name + ".mcopy")), original) << name;
        }
        EXPECT_EQ(fsckFindings(player.image(m.name)), std::vector<std::string>{});
    }
}

// Fetches the same song three times over an existing file: with a refusal, with no answer given,
// and with consent. The first two must leave the file alone and return 1.
TEST_F(CliAgainstPlayersim, OverwriteAnswersWithoutATerminal) {
    writeFileText(pc.file("song.mp3"), patterned(5000, 3));
    ASSERT_EQ(player.cli({"put", pc.file("song.mp3")}).status, 0);

    // An existing PC file is kept unless the overwrite is asked for.
    testsupport::TempDir back;
    // Three bytes of text cannot be mistaken for the 5000-byte song, so the content alone shows
    // whether the file was replaced.
    writeFileText(back.file("song.mp3"), "old");
    ProgramRun kept = player.cli({"get", "song.mp3", "--to", back.path(), "--no-overwrite"});
    EXPECT_EQ(kept.status, 1);
    EXPECT_NE(kept.err.find("0 copied, 1 skipped: song.mp3 exists in the folder and was kept"), std::string::npos)
        << kept.err;
    EXPECT_EQ(readFileText(back.file("song.mp3")), "old");
    ProgramRun kept2 = player.cli({"get", "song.mp3", "--to", back.path()});  // no terminal: no
    EXPECT_EQ(readFileText(back.file("song.mp3")), "old");
    EXPECT_EQ(kept2.status, 1);
    ProgramRun replaced = player.cli({"get", "song.mp3", "--to", back.path(), "--overwrite"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(replaced.err.find("1 copied"), std::string::npos) << replaced.err;
    // The pattern is computed again from the same size and number, so this needs no copy of the
    // original.
    EXPECT_EQ(readFileText(back.file("song.mp3")), patterned(5000, 3));
}

// Files named like options (and one like a global option) are names after "--": put from
// the current folder by paths that begin with '-', then listed, got and removed by name.
TEST_F(CliAgainstPlayersim, NamesThatBeginWithADashAreNamesAfterTheSeparator) {
    const std::vector<std::string> names = {"--overwrite", "-x.mp3", "--card"};
    for (std::size_t i = 0; i < names.size(); ++i)
        writeFileText(pc.file(names[i]), patterned(2000 + 100 * i, static_cast<unsigned>(i)));
    std::vector<std::string> put = {"put", "--"};
    put.insert(put.end(), names.begin(), names.end());
    // Running inside the folder lets the bare names serve as relative paths; a path with the
    // folder in front would not begin with a dash and would test nothing.
    ProgramRun putRun = runIn(pc.path(), player.cliArgv(put));
    ASSERT_EQ(putRun.status, 0) << putRun.err;

    std::vector<std::string> listed = listedNames(player.cli({"ls"}));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"--card", "--overwrite", "-x.mp3"}));
    EXPECT_TRUE(mdirNames(player.image("card")).empty());  // "--card" was a name, not the option

    testsupport::TempDir back;
    // The target folder has to be given before the separator, since everything after it is taken
    // as a name.
    std::vector<std::string> get = {"get", "--to", back.path(), "--"};
    get.insert(get.end(), names.begin(), names.end());
    ProgramRun getRun = player.cli(get);
    ASSERT_EQ(getRun.status, 0) << getRun.err;
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(readFileText(back.file(names[i])), readFileText(pc.file(names[i]))) << names[i];

    // Without the separator the name is read as an option: nothing is removed, and the
    // error says where such a name goes.
    ProgramRun bare = player.cli({"rm", "-x.mp3"});
    EXPECT_EQ(bare.status, 2);
    EXPECT_TRUE(contains(bare.err, "names that begin with '-' go after '--': playerdesk-cli rm -- -x.mp3")) << bare.err;
    EXPECT_EQ(listedNames(player.cli({"ls"})).size(), 3u);

    // The same name that was refused above now goes through, together with one spelled like an
    // option of get. The file called "--card" must be all that remains.
    ProgramRun rm = player.cli({"rm", "--", "-x.mp3", "--overwrite"});
    ASSERT_EQ(rm.status, 0) << rm.err;
    EXPECT_EQ(mdirNames(player.image("internal")), std::vector<std::string>{"--card"});
    EXPECT_EQ(fsckFindings(player.image("internal")), std::vector<std::string>{});
}

// Makes its own player because no PC files are needed. Status 3 is distinct from the 1 and 2 of
// the other tests, and the second listing must succeed on the same player once the cable is back.
TEST(CliPulledCable, PulledCableFailsTheCommandAndPluggingBackRecovers) {
    PlayerForCli player;
    ASSERT_EQ(player.ctl("pull").status, 0);
    EXPECT_EQ(player.cli({"ls"}).status, 3);
    ASSERT_EQ(player.ctl("plug").status, 0);
    EXPECT_EQ(player.cli({"ls"}).status, 0);
}
