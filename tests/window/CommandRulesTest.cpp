// SPDX-License-Identifier: GPL-3.0-or-later
// Which controls are enabled, walked through the command bar's rules one event at a time:
// each click and first display that enables or disables a control, then a Delete, a
// conversion handoff and a transfer. After every step each control is checked against
// what the rules give; a Delete and a handoff hold the controls off while they run and
// leave each as the rules had it (neither enables what the rules disabled).

#include "CommandBarProbe.h"
#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "skins/CListCtrlImg.h"
#include "skins/CTreeCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CTopView.h"

#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace windowtest;

namespace {

const std::set<std::string> BarControls = {"m_download", "m_upload", "m_format",    "m_delete", "m_conv",
                                           "m_exit",     "m_env",    "m_allselect", "m_mp3only"};
const std::set<std::string> Everything = {"m_download", "m_upload", "m_format",        "m_delete",        "m_conv",
                                          "m_exit",     "m_env",    "m_allselect",     "m_mp3only",       "PcTree",
                                          "PcList",     "Mp3List",  "Internal Memory", "External Memory", "Refresh"};

struct Step {
    const char* event;
    std::function<void(WindowRig&)> act;
    std::set<std::string> enables;
    std::set<std::string> disables;
};

void clickPlayerList(WindowRig& rig) { clickRow(rig.frame().mp3List()->list(), 0); }
void clickPcRow(WindowRig& rig, int row) { clickRow(pcList(rig), row); }

bool waitForHandoffEnd(CMainFrame& frame) {
    return QTest::qWaitFor([&frame] { return !frame.conversionRunning(); }, 10000);
}

// Walks `steps` from `expected`, checking every control after each.
void walk(WindowRig& rig, LockState expected, const std::vector<Step>& steps) {
    EXPECT_EQ(lockState(rig.frame()), expected) << "at start";
    for (const Step& step : steps) {
        step.act(rig);
        for (const std::string& name : step.enables)
            expected[name] = true;
        for (const std::string& name : step.disables)
            expected[name] = false;
        const LockState seen = lockState(rig.frame());
        for (const auto& [name, enabled] : expected)
            EXPECT_EQ(seen.at(name), enabled) << name << " after: " << step.event;
    }
}

LockState allEnabled() {
    LockState state;
    for (const std::string& name : Everything)
        state[name] = true;
    return state;
}

}  // namespace

TEST(CommandRules, EachEventOfTheRulesThenDeleteHandoffAndTransferLeaveEveryControlAsTheRulesSay) {
    WindowRig rig(RigOptions{.playerFiles = {{"one.mp3", std::string(3000, 'a')}, {"two.mp3", std::string(3000, 'b')}},
                             .converterProgram = QStringLiteral("/bin/true")});
    rig.writePcFile("Voice/memo.g726", "v");
    rig.writePcFile("Voice/song.mp3", std::string(4000, 's'));
    showPcFolder(rig, QStringLiteral("Voice"));  // a click in the tree: Delete off
    // Listed by name: memo.g726, song.mp3.

    // What every control looks like while a delete or a handoff runs (during its box).
    std::vector<LockState> duringBoxes;
    rig.duringBox = [&](const ShownBox&) { duringBoxes.push_back(lockState(rig.frame())); };

    LockState start = allEnabled();
    start["m_delete"] = false;
    const std::vector<Step> steps = {
        {"a click in the player file list", clickPlayerList, {"m_delete"}, {"m_conv"}},
        {"a click in the PC file list", [](WindowRig& r) { clickPcRow(r, 0); }, {"m_conv"}, {"m_delete"}},
        {"a click in the player file list", clickPlayerList, {"m_delete"}, {"m_conv"}},
        {"a click in the PC folder tree",
         [](WindowRig& r) { clickItem(pcTree(r), childNamed(pcRootItem(r), "Voice")); },
         {},
         {"m_delete"}},
        {"a click in the player file list", clickPlayerList, {"m_delete"}, {}},
        {"a folder node closed", [](WindowRig& r) { clickExpandButton(pcTree(r), pcRootItem(r)); }, {}, {"m_delete"}},
        {"the external memory selected",
         [](WindowRig& r) { QTest::mouseClick(r.frame().mp3Tree()->externalButton(), Qt::LeftButton); },
         {},
         {"m_delete"}},
        {"the internal memory selected",
         [](WindowRig& r) { QTest::mouseClick(r.frame().mp3Tree()->internalButton(), Qt::LeftButton); },
         {"m_delete"},
         {}},
        {"a click in the player file list", clickPlayerList, {"m_delete"}, {"m_conv"}},
        // Convert stays off after the delete, as the click in the player list left it.
        {"Delete of the selected player row",
         [&](WindowRig& r) {
             duringBoxes.clear();
             QTest::mouseClick(r.frame().topView()->m_delete, Qt::LeftButton);
             ASSERT_EQ(r.boxTexts().back(), "Deleting file(s) completed");
             ASSERT_EQ(duringBoxes.size(), 1U);
             for (const auto& [name, enabled] : duringBoxes[0])
                 EXPECT_FALSE(enabled) << name << " while the delete runs";
         },
         {},
         {}},
        // The menu's Convert after a click in the player list: Convert stays off after it.
        {"Convert from the PC list's menu",
         [&](WindowRig& r) {
             pcList(r)->selectRows({0});
             r.frame().OnG726();
             ASSERT_TRUE(waitForHandoffEnd(r.frame()));
             ASSERT_EQ(r.boxTexts().back(), "Can't find Convertor Window");
         },
         {},
         {}},
        {"a click in the PC file list", [](WindowRig& r) { clickPcRow(r, 0); }, {"m_conv"}, {"m_delete"}},
        // Held off while the handoff runs, Convert is back on after it.
        {"Convert",
         [&](WindowRig& r) {
             QTest::mouseClick(r.frame().topView()->m_conv, Qt::LeftButton);
             EXPECT_FALSE(r.frame().topView()->m_conv->isEnabled()) << "while the handoff runs";
             EXPECT_TRUE(r.frame().topView()->m_download->isEnabled()) << "while the handoff runs";
             ASSERT_TRUE(waitForHandoffEnd(r.frame()));
         },
         {},
         {}},
        // A transfer locks and unlocks the window: the unlock enables everything, Delete too.
        {"DownLoad",
         [](WindowRig& r) {
             clickPcRow(r, 1);
             QTest::mouseClick(r.frame().topView()->m_download, Qt::LeftButton);
             ASSERT_EQ(r.frame().hub().report.outcome, playerfiles::Outcome::Completed);
         },
         Everything,
         {}},
    };
    walk(rig, start, steps);
}

TEST(CommandRules, WithoutAPlayerADeleteLeavesThePlayerCommandsOff) {
    WindowRig rig(RigOptions{.playerPresent = false});
    LockState start = allEnabled();
    for (const char* name : {"m_download", "m_upload", "m_format", "m_delete", "m_conv"})
        start[name] = false;
    walk(rig, start,
         {
             {"a click in the player file list", clickPlayerList, {"m_delete"}, {"m_conv"}},
             {"Delete with no row",
              [](WindowRig& r) {
                  QTest::mouseClick(r.frame().topView()->m_delete, Qt::LeftButton);
                  ASSERT_EQ(r.boxTexts(), std::vector<std::string>{"File(s) not selected!"});
              },
              {},
              {}},
         });
}
