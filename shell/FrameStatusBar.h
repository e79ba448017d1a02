// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main frame's status bar: nine panes of fixed widths (0: none; 1: the progress
// control m_Progress; 2: rate; 3: state word; 4 to 6: capacity; 7: none; 8: selected size,
// a quarter of the screen wide), all created without text.

#include <QStatusBar>
#include <array>

class QLabel;
class QProgressBar;

class FrameStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int PaneCount = 9;
    static constexpr int ProgressPane = 1;

    // The panes' names (what a screen reader says of them) are in the window's language.
    explicit FrameStatusBar(QWidget* parent);

    void setPaneText(int pane, const QString& text);
    QString paneText(int pane) const;
    int paneWidth(int pane) const;
    QProgressBar* progress() const { return progress_; }
    // Moves m_Progress over the current rectangle of pane 1.
    void placeProgress();

private:
    std::array<QLabel*, PaneCount> panes_{};
    QProgressBar* progress_ = nullptr;
};
