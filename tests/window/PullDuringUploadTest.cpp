// SPDX-License-Identifier: GPL-3.0-or-later
// A new user's steps: the cable pulled during an UpLoad, the failure box closed, the cable
// plugged back. The poll that finds the player again lists it: the player list and the
// capacity panes come back without a Refresh, whether or not a tick ran while it was out.

#include "PcViewsDriver.h"
#include "PlayerViewsHelpers.h"
#include "WindowRig.h"

#include "shell/CWorkProcess.h"
#include "shell/FrameStatusBar.h"
#include "skins/CListCtrlImg.h"
#include "support/Patterned.h"
#include "views/CMp3ListView.h"

#include <QLabel>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

QStringList capacityPanes(CMainFrame& frame) {
    QStringList texts;
    for (int pane = 4; pane <= 6; ++pane)
        texts << frame.statusBarPanes()->paneText(pane);
    return texts;
}

}  // namespace

TEST(PullDuringUpload, PluggedBackThePollListsThePlayerAndItsCapacity) {
    const std::vector<std::string> names = {"one.mp3", "two.mp3", "three.mp3"};
    for (const int ticksWhileOut : {0, 1, 3}) {
        SCOPED_TRACE(ticksWhileOut);
        WindowRig rig({.playerFiles = {{names[0], testsupport::patterned(50000, 1)},
                                       {names[1], testsupport::patterned(50000, 2)},
                                       {names[2], testsupport::patterned(50000, 3)}}});
        std::filesystem::create_directories(rig.pcPath("Into"));
        showPcFolder(rig, "Into");
        CMainFrame& frame = rig.frame();
        rig.tick();
        const QStringList capacity = capacityPanes(frame);
        ASSERT_FALSE(capacity[0].isEmpty());

        frame.mp3List()->list()->selectRows({0, 1, 2});
        QTimer puller;
        bool pulled = false;
        QObject::connect(&puller, &QTimer::timeout, [&] {
            CWorkProcess* dialog = frame.progressDialog();
            if (!pulled && dialog && dialog->counterText()->text().startsWith(QStringLiteral(" 2 /"))) {
                pulled = true;
                rig.player().pullCable();
            }
        });
        puller.start(0);
        frame.runCommand(BarCommand::UpLoad);  // the failure box is answered by the rig
        puller.stop();
        ASSERT_TRUE(pulled);
        ASSERT_EQ(rig.boxTexts(), std::vector<std::string>{frame.hub().texts.szMsgDisconnect});
        EXPECT_TRUE(frame.pollTimerActive());

        for (int tick = 0; tick < ticksWhileOut; ++tick)
            rig.tick();
        rig.player().plugCable();
        rig.tick();

        EXPECT_EQ(playerRows(frame), names);
        EXPECT_EQ(capacityPanes(frame), capacity);
        EXPECT_TRUE(lookOf(frame).internalShown);
        EXPECT_EQ(frame.f_connect(), 1);
    }
}
