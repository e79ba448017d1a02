// SPDX-License-Identifier: GPL-3.0-or-later
// The command bar as the frame resizes: seven buttons of width w = B x CW / DW in a row, the
// base width B taken at the first resize (80 pixels when the window is 800 pixels wide or
// less then, else the DownLoad button's own width) and kept, the filter buttons after the
// buttons at x = 7w + 15, pictures over captions below 850 pixels of client width and beside
// them from 850 on.

#include "WindowRig.h"

#include "views/CTopView.h"

#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace windowtest;

namespace {

constexpr int TemplateDownLoadWidth = 113;  // 65 dialog units
constexpr int ButtonHeight = 60;            // 30 dialog units
constexpr int AllFileSelectWidth = 143;     // 82 dialog units

std::vector<QToolButton*> commandButtons(CTopView& bar) {
    return {bar.m_download, bar.m_upload, bar.m_format, bar.m_delete, bar.m_conv, bar.m_exit, bar.m_env};
}

// Every button w wide in a row from (5, 6), the filter buttons at 7w + 15; a button whose
// picture and caption need more than w in this font is that much wider, and the buttons
// after it move along.
void expectRowOf(CTopView& bar, int w) {
    const std::vector<QToolButton*> buttons = commandButtons(bar);
    int left = 5;
    for (QToolButton* button : buttons) {
        const int width = std::max(w, button->sizeHint().width());
        EXPECT_EQ(button->geometry(), QRect(left, 6, width, ButtonHeight)) << button->objectName().toStdString();
        left += width;
    }
    const int filterLeft = left + 10;  // 7w + 15 when every caption fits in w
    EXPECT_EQ(bar.m_allselect->geometry(), QRect(filterLeft, -6, AllFileSelectWidth, ButtonHeight));
    EXPECT_EQ(bar.m_mp3only->geometry(), QRect(filterLeft, 24, AllFileSelectWidth, ButtonHeight));
}

void expectStyle(CTopView& bar, Qt::ToolButtonStyle style) {
    for (QToolButton* button : commandButtons(bar))
        EXPECT_EQ(button->toolButtonStyle(), style) << button->objectName().toStdString();
}

struct FirstResize {
    int clientWidth;
    int desktopWidth;
    int w;
};

}  // namespace

TEST(CommandBarLayout, TheFirstResizeChoosesTheBaseWidth) {
    WindowRig rig(RigOptions{.show = false});
    const FirstResize cases[] = {
        {800, 1024, 62},   // 800 or less: B = 80; 80 x 800 / 1024 = 62.5
        {640, 1280, 40},   // 80 x 640 / 1280
        {801, 1280, 70},   // wider: B = the DownLoad button's 113; 113 x 801 / 1280 = 70.7
        {1000, 1366, 82},  // 113 x 1000 / 1366 = 82.7
        {1280, 1280, 113},
    };
    for (const FirstResize& c : cases) {
        SCOPED_TRACE(std::to_string(c.clientWidth) + " of " + std::to_string(c.desktopWidth));
        CTopView bar;
        bar.OnInitDialogBar();
        ASSERT_EQ(bar.m_download->width(), TemplateDownLoadWidth);
        bar.layoutButtons(c.clientWidth, c.desktopWidth);
        expectRowOf(bar, c.w);
    }
}

TEST(CommandBarLayout, TheBaseWidthIsKeptByTheLaterResizes) {
    WindowRig rig(RigOptions{.show = false});
    {
        CTopView bar;
        bar.layoutButtons(800, 1280);  // B = 80
        bar.layoutButtons(1280, 1280);
        expectRowOf(bar, 80);
    }
    {
        CTopView bar;
        bar.layoutButtons(1280, 1280);  // B = 113
        bar.layoutButtons(700, 1280);   // no longer the first resize: B stays 113
        expectRowOf(bar, 61);           // 113 x 700 / 1280 = 61.8
    }
}

TEST(CommandBarLayout, PicturesOverCaptionsBelow850PixelsBesideThemFrom850) {
    WindowRig rig(RigOptions{.show = false});
    CTopView bar;
    bar.OnInitDialogBar();
    bar.layoutButtons(849, 1280);
    expectStyle(bar, Qt::ToolButtonTextUnderIcon);
    for (QToolButton* button : commandButtons(bar))
        EXPECT_LE(button->iconSize().height() + button->fontMetrics().height(), button->height())
            << "picture and caption do not fit one above the other: " << button->objectName().toStdString();
    bar.layoutButtons(850, 1280);
    expectStyle(bar, Qt::ToolButtonTextBesideIcon);
    bar.layoutButtons(849, 1280);
    expectStyle(bar, Qt::ToolButtonTextUnderIcon);
}

TEST(CommandBarLayout, TheWindowsResizesLayTheBarOut) {
    // A window 800 pixels wide at its first resize: the DownLoad button becomes 80 wide and
    // that is the base width.
    WindowRig rig(RigOptions{.geometry = {0, 0, 800, 600}});
    CMainFrame& frame = rig.frame();
    CTopView& bar = *frame.topView();
    const int desktopWidth = frame.screen()->geometry().width();
    expectRowOf(bar, 80 * 800 / desktopWidth);
    expectStyle(bar, Qt::ToolButtonTextUnderIcon);

    frame.resize(850, 600);
    settle();
    ASSERT_EQ(frame.width(), 850);
    expectRowOf(bar, 80 * 850 / desktopWidth);
    expectStyle(bar, Qt::ToolButtonTextBesideIcon);

    frame.resize(849, 600);
    settle();
    expectStyle(bar, Qt::ToolButtonTextUnderIcon);
}

TEST(CommandBarLayout, TheBarStaysInTheWindowAtItsSmallestSize) {
    WindowRig rig;
    CMainFrame& frame = rig.frame();
    frame.resize(frame.minimumSize());
    settle();
    CTopView& bar = *frame.topView();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.window(), &frame) << "the bar went into a menu of its band";
    for (QToolButton* button : commandButtons(bar)) {
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        EXPECT_GE(button->mapTo(&frame, QPoint(0, 0)).x(), 0);
    }
}
