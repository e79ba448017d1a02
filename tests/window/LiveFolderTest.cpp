// SPDX-License-Identifier: GPL-3.0-or-later
// The PC views follow what other programs do to the folders they show, and never lie for
// long: a folder that changes without pause is still listed again, a file that grows shows
// its new size, a folder renamed away and made again shows what is there now, a system
// without watches left is followed by looking, and files a failed command left are shown.

#include "PcViewsDriver.h"
#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "shell/CWorkProcess.h"
#include "shell/DesktopTexts.h"
#include "shell/FrameStatusBar.h"
#include "skins/CListCtrlImg.h"
#include "skins/CTreeCtrlImg.h"
#include "support/Patterned.h"
#include "views/CMp3ListView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/PcFileTexts.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace windowtest;

namespace {

// Long enough for any machine; the watch says a change within a second or so.
constexpr int ShownWithinMs = 5000;

QStringList pcNames(WindowRig& rig) { return columnTexts(rig.frame().pcList()->list(), CPcListView::NameColumn); }

bool waitForNames(WindowRig& rig, const QStringList& names) {
    return QTest::qWaitFor([&] { return pcNames(rig) == names; }, ShownWithinMs);
}

QStringList treeChildren(WindowRig& rig) {
    QStringList names;
    QTreeWidgetItem* root = rig.frame().pcTree()->tree()->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        names << root->child(i)->text(0);
    return names;
}

// Another program making and removing a file in `folder` without pause, as a build or a
// download in progress does, until it goes.
class ChurningFolder {
public:
    explicit ChurningFolder(const std::string& folder)
        : thread_([this, file = folder + "/churn.tmp"] {
              while (!stop_) {
                  std::ofstream made(file);
                  std::filesystem::remove(file);
                  ++changes_;
              }
          }) {}
    ~ChurningFolder() {
        stop_ = true;
        thread_.join();
    }
    long changes() const { return changes_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> changes_{0};
    std::thread thread_;
};

}  // namespace

TEST(LiveFolder, AFolderThatNeverStopsChangingIsStillListedAgain) {
    WindowRig rig;
    rig.writePcFile("Busy/old.mp3", "o");
    showPcFolder(rig, "Busy");
    ASSERT_EQ(pcNames(rig), QStringList{"old.mp3"});
    ChurningFolder churn(rig.pcPath("Busy"));
    QTest::qWait(300);  // the burst is under way

    rig.writePcFile("Busy/new.mp3", "n");
    EXPECT_TRUE(waitForNames(rig, {"new.mp3", "old.mp3"})) << pcNames(rig).join(' ').toStdString();
    EXPECT_GT(churn.changes(), 1000) << "the folder changed all the while";
}

TEST(LiveFolder, AFileThatGrowsShowsItsNewSizeAndTheSelectionItsNewTotal) {
    WindowRig rig;
    rig.writePcFile("Grow/song.mp3", std::string(1000, 's'));
    showPcFolder(rig, "Grow");
    CListCtrlImg* list = rig.frame().pcList()->list();
    clickRow(list, 0);
    ASSERT_EQ(list->GetItemText(0, CPcListView::SizeColumn), pcfiletexts::sizeText(1000));
    const QString selectedBefore = rig.frame().statusBarPanes()->paneText(8);

    {
        std::ofstream grow(rig.pcPath("Grow/song.mp3"), std::ios::app | std::ios::binary);
        grow << std::string(3 * 1024 * 1024, 'g');
    }
    const QString grown = pcfiletexts::sizeText(1000 + 3 * 1024 * 1024);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->GetItemText(0, CPcListView::SizeColumn) == grown; }, ShownWithinMs))
        << list->GetItemText(0, CPcListView::SizeColumn).toStdString();
    EXPECT_NE(rig.frame().statusBarPanes()->paneText(8), selectedBefore);
    EXPECT_EQ(rig.frame().pcList()->selectedNames(), std::vector<std::string>{"song.mp3"});
}

TEST(LiveFolder, TheShownFolderRenamedAwayAndMadeAgainShowsWhatIsThereNow) {
    WindowRig rig;
    rig.writePcFile("Moving/a.mp3", "a");
    showPcFolder(rig, "Moving");
    ASSERT_EQ(pcNames(rig), QStringList{"a.mp3"});

    std::filesystem::rename(rig.pcPath("Moving"), rig.pcPath("Moved"));
    EXPECT_TRUE(waitForNames(rig, {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return treeChildren(rig) == QStringList{"Moved"}; }, ShownWithinMs))
        << treeChildren(rig).join(' ').toStdString();

    rig.writePcFile("Moving/b.mp3", "b");
    EXPECT_TRUE(waitForNames(rig, {"b.mp3"})) << pcNames(rig).join(' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return treeChildren(rig) == QStringList{"Moved", "Moving"};
        },
        ShownWithinMs))
        << treeChildren(rig).join(' ').toStdString();
}

TEST(LiveFolder, WithNoWatchesLeftTheFoldersAreLookedAtAndTheStatusBarSaysSoOnce) {
    WindowRig rig({.addFolderWatch = [](int, const char*, std::uint32_t) {
        errno = ENOSPC;  // as inotify_add_watch fails once the user's watches are used up
        return -1;
    }});
    rig.writePcFile("Polled/a.mp3", "a");
    rig.writePcFile("Other/c.mp3", "c");
    showPcFolder(rig, "Polled");
    const QString said = followedByPollingText();
    EXPECT_EQ(rig.frame().statusBarPanes()->currentMessage(), said);

    rig.writePcFile("Polled/b.mp3", "b");
    EXPECT_TRUE(waitForNames(rig, {"a.mp3", "b.mp3"})) << pcNames(rig).join(' ').toStdString();

    rig.frame().statusBarPanes()->clearMessage();
    showPcFolder(rig, "Other");
    EXPECT_EQ(pcNames(rig), QStringList{"c.mp3"});
    EXPECT_TRUE(rig.frame().statusBarPanes()->currentMessage().isEmpty()) << "said once";
}

// The cable pulled at the third file of an UpLoad: the two files that arrived whole are in
// the folder, and the list shows them once the command lets go of the window.
TEST(LiveFolder, TheFilesAFailedUploadBroughtAreShown) {
    WindowRig rig({.playerFiles = {{"one.mp3", testsupport::patterned(50000, 1)},
                                   {"two.mp3", testsupport::patterned(50000, 2)},
                                   {"three.mp3", testsupport::patterned(50000, 3)}}});
    std::filesystem::create_directories(rig.pcPath("Into"));
    showPcFolder(rig, "Into");
    CMainFrame& frame = rig.frame();
    frame.mp3List()->list()->selectRows({0, 1, 2});
    QTimer puller;
    bool pulled = false;
    QObject::connect(&puller, &QTimer::timeout, [&] {
        CWorkProcess* dialog = frame.progressDialog();
        if (!pulled && dialog && dialog->counterText()->text().startsWith(QStringLiteral(" 3 /"))) {
            pulled = true;
            rig.player().pullCable();
        }
    });
    puller.start(0);
    frame.runCommand(BarCommand::UpLoad);
    puller.stop();

    ASSERT_TRUE(pulled);
    EXPECT_EQ(rig.boxTexts(), std::vector<std::string>{frame.hub().texts.szMsgDisconnect});
    EXPECT_TRUE(std::filesystem::exists(rig.pcPath("Into/one.mp3")));
    EXPECT_TRUE(waitForNames(rig, {"one.mp3", "two.mp3"})) << pcNames(rig).join(' ').toStdString();
}
