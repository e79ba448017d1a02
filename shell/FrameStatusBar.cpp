// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FrameStatusBar.h"

#include "platform/LanguageId.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

namespace {

// Pane widths in pixels; pane 8 takes a quarter of the screen, as a pane without text does.
constexpr std::array<int, FrameStatusBar::PaneCount - 1> FixedWidths = {0, 150, 100, 100, 100, 100, 100, 60};
constexpr int ScreenQuarter = 4;
// The longest text each pane shows (the rate of a fast link, a 4 GiB memory): a pane is
// widened when the font needs more than its described width for it.
const std::array<const char*, FrameStatusBar::PaneCount - 1> LongestTexts = {
    "", "", "99999.9 KByte/s", "Processing", "Total : 4096.0MB", "Used : 4096.0MB", "Avail : 4096.0MB", ""};
constexpr int TextMargin = 8;  // the pane's frame and the label's own margin, both sides

// What each pane holds, as a screen reader names it; pane 0 and 7 hold nothing and are not
// shown or are empty room.
const std::array<const char*, FrameStatusBar::PaneCount> PaneNames = {{
    "",
    QT_TRANSLATE_NOOP("FrameStatusBar", "Progress"),
    QT_TRANSLATE_NOOP("FrameStatusBar", "Transfer rate"),
    QT_TRANSLATE_NOOP("FrameStatusBar", "State"),
    QT_TRANSLATE_NOOP("FrameStatusBar", "Total memory"),
    QT_TRANSLATE_NOOP("FrameStatusBar", "Used memory"),
    QT_TRANSLATE_NOOP("FrameStatusBar", "Available memory"),
    QT_TRANSLATE_NOOP("FrameStatusBar", "Empty pane"),
    QT_TRANSLATE_NOOP("FrameStatusBar", "Selected size"),
}};

}  // namespace

FrameStatusBar::FrameStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("m_wndStatusBar");
    setSizeGripEnabled(true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int lastWidth = screen ? screen->geometry().width() / ScreenQuarter : 200;
    for (int pane = 0; pane < PaneCount; ++pane) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("pane%1").arg(pane));
        int width = lastWidth;
        if (pane < PaneCount - 1) {
            const QString longest = QString::fromLatin1(LongestTexts[static_cast<std::size_t>(pane)]);
            const int needs = longest.isEmpty() ? 0 : label->fontMetrics().horizontalAdvance(longest) + TextMargin;
            width = std::max(FixedWidths[static_cast<std::size_t>(pane)], needs);
        }
        label->setFixedWidth(width);
        label->setFrameShape(pane == 0 ? QFrame::NoFrame : QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setVisible(pane != 0);
        const char* name = PaneNames[static_cast<std::size_t>(pane)];
        // Read as what the pane holds ("State: Completed"); while empty, as what it is for.
        label->setAccessibleDescription(*name ? tr(name) : QString());
        label->setAccessibleName(label->accessibleDescription());
        addWidget(label);
        panes_[static_cast<std::size_t>(pane)] = label;
    }
    // m_Progress lies over pane 1.
    progress_ = new QProgressBar(panes_[ProgressPane]);
    progress_->setObjectName("m_Progress");
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setGeometry(panes_[ProgressPane]->rect());
    progress_->setAccessibleName(panes_[ProgressPane]->accessibleDescription());
}

void FrameStatusBar::setPaneText(int pane, const QString& text) {
    if (pane < 0 || pane >= PaneCount || pane == ProgressPane)
        return;
    QLabel* label = panes_[static_cast<std::size_t>(pane)];
    // Drawn at the next turn of the event handling; the operations hand it turns between
    // their requests.
    if (label->text() == text)
        return;
    label->setText(text);
    const QString what = label->accessibleDescription();
    label->setAccessibleName(text.trimmed().isEmpty() ? what : what + QStringLiteral(": ") + text.trimmed());
}

QString FrameStatusBar::paneText(int pane) const {
    if (pane < 0 || pane >= PaneCount)
        return {};
    return panes_[static_cast<std::size_t>(pane)]->text();
}

int FrameStatusBar::paneWidth(int pane) const {
    if (pane < 0 || pane >= PaneCount)
        return 0;
    return panes_[static_cast<std::size_t>(pane)]->width();
}

void FrameStatusBar::placeProgress() { progress_->setGeometry(panes_[ProgressPane]->rect()); }
