// SPDX-License-Identifier: GPL-3.0-or-later
// At the usual window widths and in Korean no caption, column text or pane text is cut:
// each command button is as wide as its picture and caption need, the columns hold their
// longest texts, the status panes theirs. Checked through the widgets' font metrics.

#include "WindowRig.h"

#include "platform/LanguageId.h"
#include "shell/FrameStatusBar.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

// Opens the window once for each pairing of width and language, and compares the room each text
// has with the width it needs in the font of its own widget. The buttons and headings are measured
// with the captions they carry in that language, the columns and status panes with long sample
// texts. Nothing is rendered or compared as a picture, so a failure names the text that does not
// fit.
TEST(NothingCut, CaptionsColumnsAndPanesAtEachWidthAndInKorean) {
    struct Case {
        int width;
        int languageId;
    } const cases[] = {
        {1024, platform::EnglishLanguageId}, {1280, platform::EnglishLanguageId}, {1600, platform::EnglishLanguageId},
        {1024, platform::KoreanLanguageId},  {1600, platform::KoreanLanguageId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " px, language " << c.languageId);
        WindowRig rig({.languageId = c.languageId, .geometry = QRect(0, 0, c.width, 700)});
        CMainFrame& frame = rig.frame();

        CTopView& bar = *frame.topView();
        for (QToolButton* button :
             {bar.m_download, bar.m_upload, bar.m_format, bar.m_delete, bar.m_conv, bar.m_exit, bar.m_env}) {
            // The size hint covers the picture and margins as well; the check after it measures
            // the caption alone, so a hint that came out too small would not hide a cut caption.
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << button->text().toStdString();
        }

        const CListCtrlImg& pcList = *frame.pcList()->list();
        // 4,194,304 KB is 4 GB, the same amount as the 4096.0MB used for the panes below.
        EXPECT_GE(pcList.columnWidth(CPcListView::SizeColumn), pcList.columnWidthFor(QStringLiteral("4,194,304 KB")));
        EXPECT_GE(pcList.columnWidth(CPcListView::DateColumn), pcList.columnWidthFor(QStringLiteral("2026/12/28")));
        const CListCtrlImg& playerList = *frame.mp3List()->list();
        EXPECT_GE(pcList.columnWidth(CPcListView::TypeColumn), pcList.columnWidthFor(QStringLiteral("g726 File")));
        EXPECT_GE(playerList.columnWidth(1), playerList.columnWidthFor(QStringLiteral("4,194,304 KB")));
        EXPECT_GE(playerList.columnWidth(2), playerList.columnWidthFor(QStringLiteral("UnKnown File")));
        // Headings are drawn in the header's font, which may differ from that of the rows, so they
        // are measured with it.
        for (const CListCtrlImg* list : {&pcList, &playerList})
            for (int column = 0; column < list->columnCount(); ++column)
                EXPECT_GE(list->columnWidth(column),
                          list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(column)))
                    << list->headerItem()->text(column).toStdString();

        const struct {
            int pane;
            const char* text;
        } panes[] = {{2, "99999.9 KByte/s"}, {3, "Processing"},       {4, "Total : 4096.0MB"},
                     {5, "Used : 4096.0MB"}, {6, "Avail : 4096.0MB"}, {8, "Selected Size = 4096.0MB"}};
        for (const auto& p : panes) {
            // Panes are found by object name, so pane 2 is the label called "pane2"; a renamed
            // label stops the test here.
            const auto* label = frame.statusBarPanes()->findChild<QLabel*>(QStringLiteral("pane%1").arg(p.pane));
            ASSERT_NE(label, nullptr);
            // The contents rectangle leaves out the frame and margins of the label, where no text
            // can be drawn.
            EXPECT_GE(label->contentsRect().width(),
                      label->fontMetrics().horizontalAdvance(QString::fromLatin1(p.text)))
                << p.text;
        }
    }
}
