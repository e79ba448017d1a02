// SPDX-License-Identifier: GPL-3.0-or-later
// The staging folders of drags to the file manager remove only what this program made:
// nothing a link leads to, no folder of another name or another user, and no staging folder
// of a window that still runs; a cache folder that is a link or open to others is not used,
// and the drags stage in a private folder instead. Start, a drag and the window's close are
// each a removeAll (the window's own calls).

#include "desktop/StagingFolders.h"
#include "support/FileBytes.h"
#include "support/OtherUser.h"
#include "support/ProgramRunner.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every entry below `folder`, links listed but not followed, with a file's text after '='.
std::vector<std::string> treeOf(const std::string& folder) {
    std::vector<std::string> entries;
    if (!fs::exists(fs::symlink_status(folder)))
        return entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            line += " -> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            line += "=" + testsupport::readFileText(entry.path().string());
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A cache folder of the test's own, with PlayerDesk/drag-out below it, and a folder of the
// user's outside it that nothing may touch.
struct Planted {
    testsupport::TempDir cache;
    testsupport::TempDir outside;
    std::string program = cache.file("PlayerDesk");
    std::string dragOut = program + "/drag-out";
    desktop::OwnFolderPlace place{QString::fromStdString(cache.path()), {"PlayerDesk", "drag-out"}};

    Planted() {
        fs::create_directories(outside.file("Music/Sub"));
        testsupport::writeFileText(outside.file("Music/a.mp3"), "a");
        testsupport::writeFileText(outside.file("Music/Sub/b.mp3"), "b");
        fs::create_directories(outside.file("Music/drag-inside"));
    }
    std::vector<std::string> outsideTree() const { return treeOf(outside.path()); }
};

// Start (removeAll), a drag (a staging folder made, a file in it, removeAll at the next
// drag), and the close (the staging folders destroyed).
void startDragAndClose(const desktop::OwnFolderPlace& place) {
    StagingFolders staging(place);
    staging.removeAll();
    const QString folder = staging.makeFolder();
    ASSERT_FALSE(folder.isEmpty());
    testsupport::writeFileText(folder.toStdString() + "staged.mp3", "s");
    staging.removeAll();
    ASSERT_FALSE(staging.makeFolder().isEmpty());
}

}  // namespace

TEST(StagingFolders, OnlyTheFoldersItMadeGoAndNothingALinkLeadsTo) {
    Planted p;
    fs::create_directories(p.dragOut);
    ::chmod(p.program.c_str(), 0700);
    ::chmod(p.dragOut.c_str(), 0700);
    const std::vector<std::string> outsideBefore = p.outsideTree();
    // Links named as staging folders are and as anything else.
    fs::create_directory_symlink(p.outside.file("Music"), p.dragOut + "/drag-linked");
    fs::create_directory_symlink(p.outside.file("Music"), p.dragOut + "/Music");
    // Not the program's: another name, a file.
    fs::create_directories(p.dragOut + "/Albums/Old");
    testsupport::writeFileText(p.dragOut + "/Albums/Old/c.mp3", "c");
    testsupport::writeFileText(p.dragOut + "/notes.txt", "n");
    fs::create_directories(p.dragOut + "/drag-toolong1");
    // Left by a killed window: goes, with the links in it (not what they lead to).
    fs::create_directories(p.dragOut + "/drag-killed/inner");
    testsupport::writeFileText(p.dragOut + "/drag-killed/first.mp3", "f");
    fs::create_directory_symlink(p.outside.file("Music"), p.dragOut + "/drag-killed/inner/escape");
    fs::create_symlink(p.outside.file("Music/a.mp3"), p.dragOut + "/drag-killed/a.mp3");

    startDragAndClose(p.place);

    EXPECT_EQ(p.outsideTree(), outsideBefore);
    EXPECT_EQ(treeOf(p.dragOut), (std::vector<std::string>{
                                     "Albums",
                                     "Albums/Old",
                                     "Albums/Old/c.mp3=c",
                                     "Music -> " + p.outside.file("Music"),
                                     "drag-linked -> " + p.outside.file("Music"),
                                     "drag-toolong1",
                                     "notes.txt=n",
                                 }));
}

TEST(StagingFolders, AStagingFolderOfAnotherUserStays) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    Planted p;
    fs::create_directories(p.dragOut + "/drag-nobody");
    testsupport::writeFileText(p.dragOut + "/drag-nobody/theirs.mp3", "t");
    ASSERT_EQ(::chown((p.dragOut + "/drag-nobody").c_str(), testsupport::NobodyId, testsupport::NobodyId), 0);

    startDragAndClose(p.place);

    EXPECT_EQ(treeOf(p.dragOut), (std::vector<std::string>{"drag-nobody", "drag-nobody/theirs.mp3=t"}));
}

// A cache folder on the way that is a link, or that others may write, is not used: the drag
// stages in a private folder of its own, which goes with the window; what the link leads to
// is untouched. One that others may only read is the user's own from an earlier version:
// it is made private and used.
TEST(StagingFolders, ACacheFolderThatIsALinkOrOpenToOthersIsNotUsed) {
    struct Case {
        const char* name;
        std::function<void(Planted&)> plant;
        bool used;
    };
    const std::vector<Case> cases = {
        {"drag-out is a link",
         [](Planted& p) {
             fs::create_directories(p.program);
             fs::create_directory_symlink(p.outside.file("Music"), p.dragOut);
         },
         false},
        {"the program's cache folder is a link",
         [](Planted& p) { fs::create_directory_symlink(p.outside.file("Music"), p.program); }, false},
        {"drag-out is a file",
         [](Planted& p) {
             fs::create_directories(p.program);
             testsupport::writeFileText(p.dragOut, "x");
         },
         false},
        {"drag-out can be written by others",
         [](Planted& p) {
             fs::create_directories(p.dragOut);
             ::chmod(p.dragOut.c_str(), 0777);
         },
         false},
        {"drag-out can be read by others",
         [](Planted& p) {
             fs::create_directories(p.dragOut);
             ::chmod(p.program.c_str(), 0755);
             ::chmod(p.dragOut.c_str(), 0755);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planted p;
        c.plant(p);
        const std::vector<std::string> outsideBefore = p.outsideTree();
        QString folder;
        QString root;
        {
            StagingFolders staging(p.place);
            staging.removeAll();
            folder = staging.makeFolder();
            ASSERT_FALSE(folder.isEmpty());
            root = staging.root();
            testsupport::writeFileText(folder.toStdString() + "staged.mp3", "s");
            EXPECT_EQ(modeOf(QDir::cleanPath(folder).toStdString()), 0700U);
            EXPECT_EQ(modeOf(root.toStdString()), 0700U);
            EXPECT_EQ(root == QString::fromStdString(p.dragOut), c.used) << root.toStdString();
        }
        EXPECT_EQ(p.outsideTree(), outsideBefore);
        if (c.used) {
            EXPECT_EQ(modeOf(p.program), 0700U);
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(root.toStdString())))
                << "the private folder goes with the window";
        }
    }
}

// Two windows of one user that do not meet (each started with a runtime folder of its own):
// the second's start leaves the first's staged files, which go once the first is gone.
TEST(StagingFolders, TheStagedFilesOfAWindowStillRunningSurviveAnotherWindowsStart) {
    Planted p;
    QProcess first;
    first.start(QString::fromStdString(testsupport::builtProgram("tests/window/staging_holder")),
                {QString::fromStdString(p.cache.path()), "PlayerDesk", "drag-out"});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(first.waitForReadyRead(10000));
    const std::string staged = QString::fromLocal8Bit(first.readLine()).trimmed().toStdString();
    ASSERT_EQ(testsupport::readFileText(staged + "held.mp3"), "held");

    startDragAndClose(p.place);
    EXPECT_EQ(testsupport::readFileText(staged + "held.mp3"), "held");

    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    StagingFolders next(p.place);
    next.removeAll();
    EXPECT_FALSE(fs::exists(staged));
}
