// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row drag of the two file lists: a press on the list and a move start it, the drag
// picture of the selected rows in view follows the pointer (drawn over the window's panes),
// the cursor shows whether the pointer is over a place that takes the rows (either file
// list), and the release ends it. Dropped from the PC file list onto the player file list,
// the rows download; from the player file list onto the PC file list, they upload; a drop
// anywhere else does nothing. A drag that may go on to the desktop (`leftWindow`) ends here
// when the pointer leaves the window and hands over to the desktop's drag.

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <functional>
#include <memory>

class CListCtrlImg;
class QLabel;
class QWidget;

// The picture of a list's selected rows that lie in view (from the top row to the last
// row that fits), cut from the list as drawn; null when no such row is selected. `origin`
// receives the picture's top left corner in the list viewport's coordinates.
QPixmap buildDragImage(CListCtrlImg& list, QPoint& origin);

class RowDrag : public QObject {
    Q_OBJECT
public:
    struct Ends {
        // Whether a drag may start now (say why with a box when it may not).
        std::function<bool()> mayStart;
        // The list that takes the drop, and what the drop runs.
        std::function<CListCtrlImg*()> target;
        std::function<void()> drop;
        // When set: the pointer left the window with the rows; the drag continues on the
        // desktop (the mouse button is still down).
        std::function<void()> leftWindow;
    };

    // `view` is the pane the drag starts in; `list` is its list.
    RowDrag(QWidget& view, CListCtrlImg& list, Ends ends);
    ~RowDrag() override;

    bool dragging() const { return picture_ != nullptr; }
    // The picture that follows the pointer while a drag runs (a child of the window).
    const QLabel* pictureWindow() const { return picture_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin(const QPoint& globalPos);
    void follow(const QPoint& globalPos);
    void end(const QPoint& globalPos);
    void stop();
    bool overAList(const QPoint& globalPos) const;
    const QWidget* widgetUnder(const QPoint& globalPos) const;

    QWidget& view_;
    CListCtrlImg& list_;
    Ends ends_;
    std::unique_ptr<QLabel> picture_;
    QPoint hotSpot_;
    QPoint pressPos_;
    bool pressed_ = false;
};
