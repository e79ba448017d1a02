// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of PC files and the PC list's right-click menu: what the menu offers for a
// voice file, another file and no selection; a preview that plays to its end; one that
// cannot be played; and the transfers that stop a preview first.

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "skins/CListCtrlImg.h"
#include "support/ProgramRunner.h"
#include "views/CMediaPlayer2.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Both lists have one entry for each menu item, separators included, so an index means the same
// item in both.
struct MenuLook {
    QStringList texts;
    std::vector<bool> enabled;
};

// Takes over the menu and deletes it once its texts and states are copied; the caller must not use
// the pointer afterwards.
MenuLook lookAt(QMenu* menu) {
    MenuLook look;
    for (QAction* action : menu->actions()) {
        look.texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        look.enabled.push_back(action->isEnabled());
    }
    delete menu;
    return look;
}

// A short real sound file made with SoX.
void writeTone(WindowRig& rig, const std::string& relative, double seconds) {
    const std::string path = rig.pcPath(relative);
    // Puts an empty file in place first, so that sox has an existing path to write over.
    rig.writePcFile(relative, "");
    // -n means no input file: sox makes the sound itself, a 440 Hz sine of the given length, in
    // one channel at 8000 samples a second. The file type follows from the extension in the path.
    const auto made = testsupport::runProgram(
        {"sox", "-q", "-n", "-r", "8000", "-c", "1", path, "synth", std::to_string(seconds), "sine", "440"});
    ASSERT_EQ(made.status, 0) << made.err;
}

}  // namespace

// A voice file can only be converted and another file only played or stopped. With nothing
// selected the menu acts as for another file and shows "..." for the name.
TEST(PcListMenu, ItsItemsFollowTheVoiceFileRule) {
    WindowRig rig;
    for (const char* name : {"Songs/voice.G726", "Songs/tune.mp3"})
        rig.writePcFile(name, "x");
    showPcFolder(rig, QStringLiteral("Songs"));
    CPcListView& list = *rig.frame().pcList();
    // Rows are looked up by name, so the test does not rely on the list's order. The last case
    // works for either: with tune in row 0 and voice in row 1, voice > tune holds, so Play and
    // Stop are on and the menu names tune.mp3.
    const int voice = columnTexts(pcList(rig), 0).indexOf(QStringLiteral("voice.G726"));
    const int tune = columnTexts(pcList(rig), 0).indexOf(QStringLiteral("tune.mp3"));
    struct Case {
        const char* what;
        std::vector<int> rows;
        QString name;
        std::vector<bool> enabled;  // Play, Stop, Convert to Mp3
    } cases[] = {
        {"a voice file", {voice}, QStringLiteral("voice.G726"), {false, false, true}},
        {"another file", {tune}, QStringLiteral("tune.mp3"), {true, true, false}},
        {"no selection", {}, QStringLiteral("..."), {true, true, false}},
        {"two rows: the first decides",
         {voice, tune},
         columnTexts(pcList(rig), 0)[std::min(voice, tune)],
         {voice > tune, voice > tune, voice < tune}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcList(rig)->selectRows(c.rows);
        const MenuLook look = lookAt(list.buildContextMenu());
        EXPECT_EQ(look.texts, (QStringList{"Play", "Stop", "Convert to Mp3", "-", c.name}));
        EXPECT_EQ(look.enabled[0], c.enabled[0]);
        EXPECT_EQ(look.enabled[1], c.enabled[1]);
        EXPECT_EQ(look.enabled[2], c.enabled[2]);
    }
}

TEST(Preview, PlaysToItsEndAndTheMenuSaysPlayingMeanwhile) {
    WindowRig rig;
    writeTone(rig, "Songs/short.wav", 0.4);
    // Set before the folder is shown, as in the other test that plays a .wav file.
    rig.frame().pcList()->f_allfile = 1;
    showPcFolder(rig, QStringLiteral("Songs"));
    pcList(rig)->selectRows({0});
    CPcListView& list = *rig.frame().pcList();

    QMenu* menu = list.buildContextMenu();
    // Triggering runs the connected code at once, so m_playing can be checked right after, without
    // waiting.
    menu->actions()[0]->trigger();  // "Play"
    delete menu;
    EXPECT_EQ(list.m_playing, 1);
    // Needs a newly built menu, as the first one was made before the preview started.
    EXPECT_EQ(lookAt(list.buildContextMenu()).texts[0], QStringLiteral("Playing"));
    // Waiting runs the event loop, which the player needs to report its end. The tone lasts 0.4
    // seconds; ten seconds is only the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.m_playing == 0; }, 10000));  // the end of the stream
    EXPECT_TRUE(rig.boxes.empty());
}

// The 5000 letters are no sound data, whatever the extension says. The failure may be reported
// later than OnPlay returns, so the test waits for the message box before it looks at m_playing.
TEST(Preview, AFileThatCannotBePlayedSaysSoAndStopsThePreview) {
    WindowRig rig;
    rig.writePcFile("Songs/broken.mp3", std::string(5000, 'x'));
    showPcFolder(rig, QStringLiteral("Songs"));
    pcList(rig)->selectRows({0});
    CPcListView& list = *rig.frame().pcList();
    rig.frame().OnPlay();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.boxes.empty(); }, 10000));
    EXPECT_EQ(list.m_playing, 0);
    // Stops here without a box, since the next lines read the first one.
    ASSERT_FALSE(rig.boxes.empty());
    EXPECT_TRUE(QString::fromStdString(rig.boxes[0].text).startsWith(QStringLiteral("broken.mp3 cannot be played")))
        << rig.boxes[0].text;
    EXPECT_EQ(rig.boxes[0].icon, playerfiles::MessageIcon::Error);
}

TEST(Preview, ADownloadAndAnUploadStopARunningPreviewFirst) {
    struct Case {
        const char* what;
        bool upload;
    } cases[] = {{"download", false}, {"upload", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRig rig({.playerFiles = {{"on.mp3", std::string(3000, 'o')}}});
        // Twenty seconds, so that the tone does not end by itself during the transfer: when
        // m_playing is 0 afterwards, the transfer has stopped it.
        writeTone(rig, "Songs/long.wav", 20.0);
        rig.frame().pcList()->f_allfile = 1;
        showPcFolder(rig, QStringLiteral("Songs"));
        pcList(rig)->selectRows({0});
        rig.frame().OnPlay();
        ASSERT_EQ(rig.frame().pcList()->m_playing, 1);
        // Starts as true and can only turn false inside a box that finds the preview stopped. If
        // no box appears it stays true and the check at the end fails.
        bool playingAtFirstBox = true;
        rig.duringBox = [&](const ShownBox&) {
            playingAtFirstBox = playingAtFirstBox && rig.frame().pcList()->m_playing == 1;
        };
        if (c.upload) {
            // An upload takes the rows selected in the player's list, so it needs one here; the
            // download uses the PC row selected above.
            rig.frame().selectPlayerRows({0});
            QTest::mouseClick(rig.frame().topView()->m_upload, Qt::LeftButton);
        } else {
            QTest::mouseClick(rig.frame().topView()->m_download, Qt::LeftButton);
        }
        EXPECT_EQ(rig.frame().pcList()->m_playing, 0);
        EXPECT_FALSE(playingAtFirstBox);
        EXPECT_FALSE(rig.boxes.empty());
    }
}
