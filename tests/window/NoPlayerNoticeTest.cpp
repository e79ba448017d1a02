// SPDX-License-Identifier: GPL-3.0-or-later
// While no player answers, the empty player file list says where the player is looked for
// and how to start the simulated one; the notice goes as soon as a player answers, whether
// the poll or a Refresh finds it.

#include "WindowRig.h"

#include "platform/DevicePath.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

QLabel* notice(WindowRig& rig) { return rig.frame().mp3List()->noPlayerNotice(); }

}  // namespace

TEST(NoPlayerNotice, AStartWithoutAPlayerSaysWhereItIsLookedForUntilThePollFindsOne) {
    WindowRig rig({.playerPresent = false, .devicePath = QStringLiteral("/run/rig/Vexlink0")});
    ASSERT_TRUE(notice(rig)->isVisible());
    const QString text = notice(rig)->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("No player answers on /run/rig/Vexlink0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("playersim --dir ~/player --device /run/rig/Vexlink0 &")))
        << text.toStdString();
    // It lies over the list's empty rows, whole.
    const QRect rows = rig.frame().mp3List()->list()->viewport()->rect();
    EXPECT_TRUE(rows.contains(notice(rig)->geometry()));
    EXPECT_GE(notice(rig)->height(), notice(rig)->heightForWidth(notice(rig)->width()));

    rig.player().plugCable();
    rig.tick();
    EXPECT_FALSE(notice(rig)->isVisible());
}

TEST(NoPlayerNotice, APulledCableBringsItAndARefreshThatFindsThePlayerTakesItAway) {
    WindowRig rig;
    rig.tick();
    ASSERT_FALSE(notice(rig)->isVisible());
    rig.player().pullCable();
    rig.tick();
    EXPECT_TRUE(notice(rig)->isVisible());
    rig.player().plugCable();
    QTest::mouseClick(rig.frame().mp3Tree()->refreshButton(), Qt::LeftButton);
    EXPECT_FALSE(notice(rig)->isVisible());
}

TEST(NoPlayerNotice, AtTheSimulatedPlayersOwnPathItNamesItsUnitInTheWindowsLanguage) {
    const QString simulated = QString::fromStdString(platform::simulatedPlayerPath());
    struct Case {
        int languageId;
        const char* first;  // the notice's first line
        const char* unit;   // the line that names the unit
    } cases[] = {
        {1033, "No player answers on ",
         "To start the simulated player: systemctl --user enable --now playersim.socket"},
        {1042, "플레이어가 응답하지 않습니다: ",
         "가상 플레이어를 시작하려면: systemctl --user enable --now playersim.socket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        WindowRig rig({.languageId = c.languageId, .playerPresent = false, .devicePath = simulated});
        const QStringList lines = notice(rig)->text().split('\n');
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], QString::fromUtf8(c.first) + simulated);
        EXPECT_EQ(lines[2], QString::fromUtf8(c.unit));
    }
}
