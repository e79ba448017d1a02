#include "shell/FrameStatusBar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace {

// Pane widths in pixels; pane 8 takes a quarter of the screen, as a pane without text does.
constexpr std::array<int, FrameStatusBar::PaneCount - 1> FixedWidths = {0, 150, 100, 100, 100, 100, 100, 60};
constexpr int ScreenQuarter = 4;

}  // namespace

FrameStatusBar::FrameStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("m_wndStatusBar");
    setSizeGripEnabled(true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int lastWidth = screen ? screen->geometry().width() / ScreenQuarter : 200;
    for (int pane = 0; pane < PaneCount; ++pane) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("pane%1").arg(pane));
        label->setFixedWidth(pane < PaneCount - 1 ? FixedWidths[static_cast<std::size_t>(pane)] : lastWidth);
        label->setFrameShape(pane == 0 ? QFrame::NoFrame : QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setVisible(pane != 0);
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
}

void FrameStatusBar::setPaneText(int pane, const QString& text) {
    if (pane < 0 || pane >= PaneCount || pane == ProgressPane)
        return;
    QLabel* label = panes_[static_cast<std::size_t>(pane)];
    // Drawn at the next turn of the event handling; the operations hand it turns between
    // their requests.
    if (label->text() != text)
        label->setText(text);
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
