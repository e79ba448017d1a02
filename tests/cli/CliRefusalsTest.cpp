// SPDX-License-Identifier: GPL-3.0-or-later
// playerdesk-cli against a running playersim: what it refuses and why, file by file, and
// how it finds the player's files by the names people type.

#include "CliRig.h"
#include "support/FatImageTools.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace clitest;
using testsupport::fsckFindings;
using testsupport::mdirNames;
using testsupport::ProgramRun;
using testsupport::readFileText;
using testsupport::writeFileText;

namespace {

// A file the player reads as a WMA of `kbps` kbit/s: the codec list identifier, then its
// description in UTF-16.
std::string wmaOf(int kbps) {
    // The size matters to the listing test, which expects this file as 2000 bytes and as 2 KB.
    std::string bytes(2000, '\x11');
    const unsigned char id[] = {0x30, 0x52, 0xD1, 0x86, 0x1D, 0x31, 0xD0, 0x11,
                                0xA3, 0xA4, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0xF6};
    std::copy(std::begin(id), std::end(id), bytes.begin() + 100);
    const std::string description = " " + std::to_string(kbps) + " kbps";
    // The description starts at 136: 100 bytes of filler, the 16-byte identifier, then 20 bytes
    // left as filler.
    std::size_t at = 100 + 16 + 20;
    // Each ASCII character becomes its code followed by a zero byte, which is UTF-16
    // little-endian. " 48 kbps" has 8 characters and fills bytes 136 to 151.
    for (char c : description) {
        bytes[at++] = c;
        bytes[at++] = '\0';
    }
    return bytes;
}

// Sorts its own copy, for checks where the order of entries in the player's folder does not
// matter.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest builds a new fixture for each test, so the player and the PC folder are not carried
// over; totals such as "255 copied" count on a memory that starts empty.
class CliRefusals : public ::testing::Test {
protected:
    // Writes the file and returns its full path, ready to be an argument. A second call with the
    // same name rewrites the same file.
    std::string pcFile(const std::string& name, const std::string& content) {
        writeFileText(pc.file(name), content);
        return pc.file(name);
    }

    PlayerForCli player;
    testsupport::TempDir pc;
};

}  // namespace

TEST_F(CliRefusals, CardCommandsWithoutACardTouchNothing) {
    // These two files go to the internal memory before the card is ejected. They are the evidence:
    // a card command that fell back to the internal memory would change them or add to them.
    ASSERT_EQ(
        player.cli({"put", pcFile("keep1.mp3", patterned(3000, 1)), pcFile("keep2.mp3", patterned(4000, 2))}).status,
        0);
    ASSERT_EQ(player.ctl("eject").status, 0);
    const std::string song = pcFile("new.mp3", patterned(2000, 3));

    // --card is given both before and after the command name, and the list mixes commands that
    // change a memory with ones that just read it.
    const std::vector<std::vector<std::string>> commands = {
        {"--card", "format", "--yes"},
        {"--card", "rm", "keep1.mp3"},
        {"--card", "put", song},
        {"--card", "get", "keep2.mp3", "--to", pc.path()},
        {"ls", "--card"},
        {"--card", "info"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(testing::PrintToString(command));
        ProgramRun run = player.cli(command);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.err, "no card is inserted in the player; nothing was done")) << run.err;
        // Checked after each command rather than once at the end, so the trace names the command
        // that did the damage.
        EXPECT_EQ(sorted(mdirNames(player.image("internal"))), (std::vector<std::string>{"keep1.mp3", "keep2.mp3"}));
    }
    // The names alone would not tell everything, so the player's own log must show no format and
    // no erase either.
    EXPECT_FALSE(contains(player.log(), "formatted (")) << player.log();
    EXPECT_FALSE(contains(player.log(), "erased")) << player.log();
    EXPECT_EQ(fsckFindings(player.image("internal")), std::vector<std::string>{});
}

TEST_F(CliRefusals, PutSkipsWhatThePlayerCannotTakeWithItsReasonAndSendsTheRest) {
    testsupport::TempDir other;
    ASSERT_EQ(player.cli({"put", pcFile("onplayer.mp3", patterned(1000, 4))}).status, 0);
    // Differs from first.mp3 in case alone. FAT names ignore case, so the two would be one file on
    // the player, and the earlier argument keeps the name.
    writeFileText(other.file("FIRST.MP3"), patterned(500, 5));
    const std::string longName = std::string(244, 'n') + ".mp3";  // 248 units
    // The reasons below refer to these by index. Entries 0 and 9 can be copied; entries 1 to 8
    // each break one rule, for example 48 kbit/s against a minimum of 64, while last.wma at 128
    // passes.
    const std::vector<std::string> files = {
        pcFile("first.mp3", patterned(7000, 6)),
        pcFile("onplayer.mp3", patterned(1000, 4)),
        pcFile("what?.mp3", patterned(100, 7)),
        pcFile(longName, patterned(100, 8)),
        other.file("FIRST.MP3"),
        pcFile("empty.mp3", ""),
        pcFile("low.wma", wmaOf(48)),
        pc.file("missing.mp3"),
        pc.path(),
        pcFile("last.wma", wmaOf(128)),
    };
    std::vector<std::string> args = {"put"};
    args.insert(args.end(), files.begin(), files.end());
    ProgramRun put = player.cli(args);

    EXPECT_EQ(put.status, 1);
    // Each piece is looked for on its own, so this list does not fix the order in which the
    // reasons are printed.
    const std::vector<std::string> reasons = {
        "2 copied, 8 skipped: ",
        files[1] + " exists on the player",
        files[2] + " its name holds '?', which the player's FAT cannot store",
        files[3] + " its name is 248 UTF-16 units long; the player takes 247 at most",
        files[4] + " has the same name on the player as " + files[0],
        files[5] + " is empty (0 bytes)",
        files[6] + " bit rate 48 kbit/s not supported (the player takes 64 to 192)",
        files[7] + " does not exist",
        files[8] + " is not a regular file",
    };
    for (const std::string& reason : reasons)
        EXPECT_TRUE(contains(put.err, reason)) << reason << "\n" << put.err;
    // onplayer.mp3 was there before; the two copied files make three.
    EXPECT_EQ(sorted(mdirNames(player.image("internal"))),
              (std::vector<std::string>{"first.mp3", "last.wma", "onplayer.mp3"}));
    EXPECT_EQ(fsckFindings(player.image("internal")), std::vector<std::string>{});
}

// More files than the player holds: the files past the 255th are refused before anything is
// sent, and the summary gives that cause once, with the count and the first names.
TEST_F(CliRefusals, ManyRefusalsOfOneCauseAreSummedUpOnce) {
    std::vector<std::string> args = {"put"};
    for (int i = 0; i < 300; ++i) {
        // Padding to three digits gives names of equal length, f000.mp3 to f299.mp3.
        const std::string name = "f" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + ".mp3";
        // One byte per file makes the number of files the limit that is reached, not the space.
        args.push_back(pcFile(name, patterned(1, static_cast<unsigned>(i))));
    }
    args.push_back(pcFile("empty.mp3", ""));
    ProgramRun put = player.cli(args);

    EXPECT_EQ(put.status, 1);
    // args[0] is "put", so args[256] is f255.mp3, the 256th file and the first refused. Of 300
    // files 45 are over the limit; three are named and 42 counted. The empty file at args[301] has
    // its own cause and brings the skipped to 46.
    const std::string summary =
        "255 copied, 46 skipped: 45 files do not fit: the player holds 255 files at most: " + args[256] + ", " +
        args[257] + ", " + args[258] + " and 42 more; " + args[301] + " is empty (0 bytes)\n";
    // Without this check a shorter text would make the unsigned subtraction below wrap round, and
    // substr would throw instead of showing what was printed.
    ASSERT_GE(put.err.size(), summary.size());
    EXPECT_EQ(put.err.substr(put.err.size() - summary.size()), summary) << put.err;
    EXPECT_EQ(put.err.find("files at most"), put.err.rfind("files at most")) << put.err;
    EXPECT_EQ(mdirNames(player.image("internal")).size(), 255u);
    EXPECT_EQ(fsckFindings(player.image("internal")), std::vector<std::string>{});
}

// Files bigger than the space left: one cause, with each listed file's own figures.
TEST_F(CliRefusals, FilesTooBigForTheSpaceLeftAreSummedUpWithWhatEachNeeds) {
    const std::string big = patterned(17000000, 9);  // 1038 clusters of 16 KB: 16608 KB
    const std::vector<std::string> files = {pcFile("big1.mp3", big), pcFile("big2.mp3", big)};
    ProgramRun put = player.cli({"put", files[0], files[1]});

    EXPECT_EQ(put.status, 1);
    // The text stops just before the space left, a figure this test reads from the output instead
    // of fixing it.
    const std::string start =
        "0 copied, 2 skipped: 2 files do not fit in the player's space: " + files[0] + " (needs 16608 KB, ";
    ASSERT_TRUE(contains(put.err, start)) << put.err;
    const std::string rest = put.err.substr(put.err.find(start) + start.size());
    // If the closing words are missing, find returns npos and `left` becomes the whole rest, which
    // the digits check then rejects.
    const std::string left = rest.substr(0, rest.find(" KB left)"));  // the same for both
    EXPECT_TRUE(!left.empty() && left.find_first_not_of("0123456789") == std::string::npos) << put.err;
    // The whole tail is rebuilt from the figure just read. It must be the same for both files,
    // because nothing was copied between them.
    EXPECT_EQ(rest, left + " KB left) and " + files[1] + " (needs 16608 KB, " + left + " KB left)\n") << put.err;
    EXPECT_TRUE(mdirNames(player.image("internal")).empty());
}

TEST_F(CliRefusals, FilesThePlayerRefusesFailAloneAndTheRestGoOn) {
    // The FAT16 root folder of the internal memory holds 512 entries; names of 100 units
    // take 9 each, so the folder is full after 56 files. The program cannot know that in
    // advance: the player refuses each file that no longer fits, and the files after it
    // still go.
    std::vector<std::string> args = {"put", "--"};
    // The run of k shrinks as the number grows, so the names stay at 100 units: 95 + 1 + 4 for
    // file 5, 94 + 2 + 4 for file 12. A long-name entry holds 13 units, so a name needs 8 of them
    // and one short entry.
    for (int i = 0; i < 58; ++i) {
        const std::string name = std::string(96 - (i < 10 ? 1 : 2), 'k') + std::to_string(i) + ".mp3";
        args.push_back(pcFile(name, patterned(100, static_cast<unsigned>(i))));
    }
    // 56 files of 9 entries use 504 of the 512, which leaves 8: too few for another long name but
    // enough for this one.
    args.push_back(pcFile("x.mp3", patterned(100, 99)));  // one entry: still fits
    ProgramRun put = player.cli(args);

    EXPECT_EQ(put.status, 1);
    // These count as failed, not skipped, because they were sent to the player and refused there.
    // args starts with "put" and "--", so args[58] is file 56, the 57th, and args[59] the one
    // after it.
    EXPECT_TRUE(
        contains(put.err, "57 copied, 2 failed: 2 files (the player refused it): " + args[58] + " and " + args[59]))
        << put.err;
    const std::vector<std::string> onPlayer = mdirNames(player.image("internal"));
    EXPECT_EQ(onPlayer.size(), 57u);
    EXPECT_NE(std::find(onPlayer.begin(), onPlayer.end(), "x.mp3"), onPlayer.end());
    EXPECT_EQ(fsckFindings(player.image("internal")), std::vector<std::string>{});
}

TEST_F(CliRefusals, GetAndRmFindNamesIgnoringCaseOrByTheirShortNameAndKeepTheOrderGiven) {
    ASSERT_EQ(player
                  .cli({"put", pcFile("alpha.mp3", patterned(3000, 1)), pcFile("Beta song.mp3", patterned(4000, 2)),
                        pcFile("GAMMA.MP3", patterned(5000, 3))})
                  .status,
              0);
    testsupport::TempDir back;
    // "BETASON.MP3" is the short name the player gave "Beta song.mp3".
    ProgramRun get =
        player.cli({"get", "gamma.mp3", "BETASON.MP3", "ALPHA.MP3", "alpha.mp3", "absent.mp3", "--to", back.path()});
    EXPECT_EQ(get.status, 1);
    // Five names give three copies and one skip: "ALPHA.MP3" and "alpha.mp3" mean the same file,
    // which is copied once without the repeat being counted as skipped.
    EXPECT_TRUE(contains(get.err, "3 copied, 1 skipped: absent.mp3 is not on the internal memory")) << get.err;
    // The copies carry the player's spelling of the names, not the one typed: "gamma.mp3" arrives
    // as GAMMA.MP3 and the short name as "Beta song.mp3".
    EXPECT_EQ(readFileText(back.file("GAMMA.MP3")), patterned(5000, 3));
    EXPECT_EQ(readFileText(back.file("Beta song.mp3")), patterned(4000, 2));
    EXPECT_EQ(readFileText(back.file("alpha.mp3")), patterned(3000, 1));
    // The player read them in the order named.
    const std::string log = player.log();
    const auto gamma = log.find("read GAMMA"), beta = log.find("read BETASON"), alpha = log.find("read ALPHA");
    // Checking alpha is enough. npos is the largest value of its type, so a missing gamma or beta
    // would fail the comparisons that follow.
    ASSERT_NE(alpha, std::string::npos) << log;
    EXPECT_LT(gamma, beta);
    EXPECT_LT(beta, alpha);

    ProgramRun rm = player.cli({"rm", "Gamma.mp3", "betason.mp3"});
    EXPECT_EQ(rm.status, 0) << rm.err;
    EXPECT_EQ(mdirNames(player.image("internal")), std::vector<std::string>{"alpha.mp3"});
}

// A player whose data reply comes short never gets its missing bytes written as zeros.
TEST_F(CliRefusals, GetFailsAFileWhoseDataCameShortAndWritesNothing) {
    ASSERT_EQ(player.cli({"put", pcFile("big.mp3", patterned(200000, 4))}).status, 0);
    // Makes the player's reply to a read shorter than it should be, as a fault in the player
    // would.
    ASSERT_EQ(player.ctl("corrupt short-data 2048").status, 0);
    testsupport::TempDir back;
    ProgramRun get = player.cli({"get", "big.mp3", "--to", back.path()});
    EXPECT_EQ(get.status, 1);
    EXPECT_TRUE(contains(get.err, "0 copied, 1 failed: big.mp3")) << get.err;
    // is_empty sees hidden names too, so a partial copy under a temporary name would be caught.
    EXPECT_TRUE(std::filesystem::is_empty(back.path())) << "a file or a temporary file was left";

    // Nothing withdraws the fault in between, so this also shows that it applied to one transfer,
    // and that the file on the player was intact all along.
    ProgramRun again = player.cli({"get", "big.mp3", "--to", back.path()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(readFileText(back.file("big.mp3")), patterned(200000, 4));
}

TEST_F(CliRefusals, ListingsForScriptsPeopleAndPrograms) {
    ASSERT_EQ(player.cli({"put", pcFile("a.mp3", patterned(1536000, 1)), pcFile("b.wma", wmaOf(128))}).status, 0);

    ProgramRun ls = player.cli({"ls"});
    ASSERT_EQ(ls.status, 0) << ls.err;
    // The plain listing gives exact byte counts separated by tabs, with no heading or totals, so
    // that a script can split it.
    EXPECT_EQ(ls.out, "a.mp3\t1536000\nb.wma\t2000\n");

    ProgramRun longListing = player.cli({"ls", "-l"});
    // The sizes show the rounding: 1536000 / 1024 is exactly 1500, while 2000 / 1024 is 1.95 and
    // becomes 2.
    ASSERT_EQ(longListing.status, 0) << longListing.err;
    // The texts of the window: size in KB rounded up, type from the short name, the capacity.
    EXPECT_EQ(longListing.out,
              "a.mp3\t1,500 KB\tMP3 File\nb.wma\t2 KB\tWMA File\n"
              "Total :  16.0MB\nUsed :   1.5MB\nAvail :  14.5MB\n");

    ProgramRun lsJson = player.cli({"ls", "--json"});
    ASSERT_EQ(lsJson.status, 0) << lsJson.err;
    const nlohmann::json listing = nlohmann::json::parse(lsJson.out);
    EXPECT_EQ(listing["memory"], "internal");
    // The size is asserted before the elements are used, because indexing a const json array past
    // its end is undefined.
    ASSERT_EQ(listing["files"].size(), 2u);
    EXPECT_EQ(listing["files"][0]["name"], "a.mp3");
    EXPECT_EQ(listing["files"][0]["size"], 1536000);
    EXPECT_EQ(listing["files"][0]["shortName"], "A.MP3");
    EXPECT_EQ(listing["files"][1]["type"], "WMA File");

    ProgramRun info = player.cli({"--card", "info", "--json"});
    ASSERT_EQ(info.status, 0) << info.err;
    const nlohmann::json about = nlohmann::json::parse(info.out);
    EXPECT_EQ(about["memories"]["internal"], true);
    EXPECT_EQ(about["memories"]["card"], true);
    EXPECT_EQ(about["selected"], "card");
    // 16 MB counted in binary: 16 * 1024 * 1024.
    EXPECT_EQ(about["capacity"]["nominalBytes"], 16777216);
    // Free space depends on how the card is laid out, so it has a lower bound and not an exact
    // figure.
    EXPECT_GT(about["capacity"]["freeBytes"].get<long>(), 7000000);
}

TEST_F(CliRefusals, FilesAnnouncedBeyondTheListAreCounted) {
    ASSERT_EQ(player.cli({"put", pcFile("a.mp3", patterned(1000, 5))}).status, 0);
    // The player now announces more files than a listing can hold. That earns a note on the error
    // output, while the command still succeeds.
    ASSERT_EQ(player.ctl("corrupt many-records 2047").status, 0);
    ProgramRun ls = player.cli({"ls"});
    EXPECT_EQ(ls.status, 0) << ls.err;
    EXPECT_TRUE(contains(ls.err, "note: the player announced 2047 files; only the first 255 are listed")) << ls.err;
    // The next listing is normal again, so its error output must be empty: the note belongs to the
    // faulty reply.
    ProgramRun plain = player.cli({"ls"});
    EXPECT_EQ(plain.err, "");
}

// This test needs two players one after the other on the same images, so it manages its own folder
// instead of using the fixture.
TEST(CliNames, ControlCharactersInAPlayersNamesArePrintedEscaped) {
    testsupport::TempDir images;
    testsupport::TempDir pc;
    testsupport::writeFileText(pc.file("aQb.mp3"), "x");
    testsupport::writeFileText(pc.file("cWd.mp3"), "y");
    {
        // The inner block ends this player before the image is edited, so no running program has
        // the file in use.
        PlayerForCli maker(SmallMemories, images.path());
        ASSERT_EQ(maker.cli({"put", pc.file("aQb.mp3"), pc.file("cWd.mp3")}).status, 0);
    }
    // The player refuses such names, so they are put into the image's long names afterwards.
    const std::string image = images.file("internal.img");
    std::string bytes = testsupport::readFileText(image);
    // The replacements are as long as what they replace, so nothing in the image moves. FAT ties a
    // long name to its short entry by a checksum of the short name, which stays as it was.
    const auto patch = [&bytes](const std::string& from, const std::string& to) {
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << "not in the image";
        bytes.replace(at, from.size(), to);
    };
    // The length 6 is needed because the text holds zero bytes; without it the string would end
    // after the first letter. The pattern is UTF-16, so the short name, stored in single bytes,
    // does not match.
    patch(std::string("a\0Q\0b\0", 6), std::string("a\0\x1b\0b\0", 6));
    patch(std::string("c\0W\0d\0", 6), std::string("c\0\n\0d\0", 6));
    testsupport::writeFileText(image, bytes);

    PlayerForCli player(SmallMemories, images.path());
    ProgramRun ls = player.cli({"ls"});
    ASSERT_EQ(ls.status, 0) << ls.err;
    // A raw newline in a name would split one file over two lines of the listing, so it is printed
    // as a backslash and n, and the escape character as octal 033.
    EXPECT_EQ(ls.out, "a\\033b.mp3\t1\nc\\nd.mp3\t1\n");
    testsupport::TempDir back;
    // The literal is split because b is a hexadecimal digit: written together, it would be read as
    // part of the \x1b escape.
    ProgramRun get = player.cli({"get",
                                 "a\x1b"
                                 "b.mp3",
                                 "--to", back.path()});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(readFileText(back.file("a\x1b"
                                     "b.mp3")),
              "x");  // the PC file has the player's name
    // The question and the summary name the file escaped.
    ProgramRun again = player.cli({"get",
                                   "a\x1b"
                                   "b.mp3",
                                   "--to", back.path()});
    EXPECT_TRUE(contains(again.err, "'a\\033b.mp3' File already exists in PC.")) << again.err;
    EXPECT_TRUE(contains(again.err, "0 copied, 1 skipped: a\\033b.mp3 exists")) << again.err;
    // No raw escape character may reach the error output, where a terminal would take it as the
    // start of a control sequence.
    EXPECT_EQ(again.err.find('\x1b'), std::string::npos) << again.err;
    // JSON has escapes of its own, so after parsing the name is the real one, the same that get
    // accepted above.
    ProgramRun json = player.cli({"ls", "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.out)["files"][0]["name"],
              "a\x1b"
              "b.mp3");
}
