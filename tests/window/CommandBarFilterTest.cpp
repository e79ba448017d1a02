// SPDX-License-Identifier: GPL-3.0-or-later
// The two file-filter buttons relist the folder the PC file list shows at once: all files,
// or the audio files only. Every start begins with "Audio File Only".

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "skins/CListCtrlImg.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

std::vector<std::string> listedNames(CPcListView& list) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list.list()->GetItemCount()));
    for (int row = 0; row < list.list()->GetItemCount(); ++row)
        names.push_back(list.list()->GetItemText(row, 0).toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Listing a folder belongs to the PC file list, which the filter buttons drive.
TEST(CommandBarFilter, EachButtonRelistsTheShownFolderAtOnce) {
    WindowRig rig;
    for (const char* name :
         {"Music/a.mp3", "Music/b.WMA", "Music/notes.txt", "Other/c.mp3", "Other/d.txt", "Other/Inner/e.mp3"})
        rig.writePcFile(name, "data");
    CMainFrame& frame = rig.frame();
    CPcListView& list = *frame.pcList();
    CTopView& bar = *frame.topView();
    const QString music = QString::fromStdString(rig.pcPath("Music")) + '/';
    list.LoadFolder(music);
    // A folder opened in the tree without being selected is not the one relisted.
    clickExpandButton(pcTree(rig), childNamed(pcRootItem(rig), QStringLiteral("Other")));
    ASSERT_EQ(listedNames(list), (std::vector<std::string>{"a.mp3", "b.WMA"}));

    QTest::mouseClick(bar.m_allselect, Qt::LeftButton);
    EXPECT_EQ(list.f_allfile, 1);
    EXPECT_EQ(listedNames(list), (std::vector<std::string>{"a.mp3", "b.WMA", "notes.txt"}));
    EXPECT_EQ(list.shownFolder(), music);

    QTest::mouseClick(bar.m_mp3only, Qt::LeftButton);
    EXPECT_EQ(list.f_allfile, 0);
    EXPECT_EQ(listedNames(list), (std::vector<std::string>{"a.mp3", "b.WMA"}));
}

TEST(CommandBarFilter, EveryStartBeginsWithAudioFileOnly) {
    WindowRig rig;
    QTest::mouseClick(rig.frame().topView()->m_allselect, Qt::LeftButton);
    ASSERT_EQ(rig.frame().pcList()->f_allfile, 1);
    rig.frame().close();

    rig.restart(RigOptions{});
    EXPECT_EQ(rig.frame().pcList()->f_allfile, 0);
    EXPECT_TRUE(rig.frame().topView()->m_mp3only->isChecked());
    EXPECT_FALSE(rig.frame().topView()->m_allselect->isChecked());
}
