// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RowDrag.h"

#include "skins/CListCtrlImg.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidgetItem>

namespace {

constexpr qreal PictureOpacity = 0.7;

// The widget under a screen point is the list itself or one of its parts (the rows' area);
// the header is a window of its own and takes nothing.
bool isPartOf(const QWidget* widget, const CListCtrlImg* list) {
    // A target callback may give no list, and a point may have no widget under it; neither counts
    // as a match.
    if (!widget || !list)
        return false;
    return widget == list || widget == list->viewport();
}

}  // namespace

// Paints the selected rows in view into one picture. origin is its top left corner in the viewport
// and is set only when a picture is returned; with no selected row in view the result is a null
// pixmap.
QPixmap buildDragImage(CListCtrlImg& list, QPoint& origin) {
    const std::vector<int> selected = list.selectedRows();
    if (selected.empty())
        return {};
    // The rows in view: from the top row to the last that fits the page.
    QRect area;
    std::vector<QRect> rows;
    const int viewWidth = list.viewport()->width();
    for (int row : selected) {
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        // The row's lower edge decides: a row cut off at the bottom of the page is left out.
        if (!rect.isValid() || !list.viewport()->rect().contains(QPoint(rect.left(), rect.bottom())))
            continue;
        const QRect clipped(QPoint(std::max(0, rect.left()), rect.top()),
                            QPoint(std::min(viewWidth - 1, rect.right()), rect.bottom()));
        rows.push_back(clipped);
        area = area.united(clipped);
    }
    if (rows.empty())
        return {};
    QPixmap picture(area.size());
    // Selected rows need not be neighbours; the gaps between them stay see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (const QRect& row : rows)
        painter.drawPixmap(row.topLeft() - area.topLeft(), list.viewport()->grab(row));
    origin = area.topLeft();
    return picture;
}

// Two filters are needed: the list's viewport gets the press and the moves that start a drag, and
// the view gets the mouse events once begin has grabbed the mouse.
RowDrag::RowDrag(QWidget& view, CListCtrlImg& list, Ends ends)
    : QObject(&view), view_(view), list_(list), ends_(std::move(ends)) {
    list_.viewport()->installEventFilter(this);
    view_.installEventFilter(this);
}

RowDrag::~RowDrag() = default;

bool RowDrag::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();

    if (dragging()) {
        // While the drag runs the view has the mouse; moves and the release are the drag's.
        if (type == QEvent::MouseMove)
            follow(global);
        else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            end(global);
        return true;
    }
    if (watched != list_.viewport())
        return QObject::eventFilter(watched, event);
    // The press and the release go on to the list (and to the views' click watchers): a
    // press on a selected row leaves the selection as it is and the release then selects
    // that row alone, so several selected rows can be dragged. The moves with the button
    // down are the drag's: the list never sweeps a selection under it.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        pressed_ = true;
        pressPos_ = global;
    } else if (type == QEvent::MouseButtonRelease) {
        pressed_ = false;
    } else if (type == QEvent::MouseMove && pressed_ && (mouse->buttons() & Qt::LeftButton)) {
        if ((global - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
            pressed_ = false;
            begin(global);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void RowDrag::begin(const QPoint& globalPos) {
    if (list_.selectedRows().empty() || (ends_.mayStart && !ends_.mayStart()))
        return;
    QPoint origin;
    const QPixmap image = buildDragImage(list_, origin);
    if (image.isNull())
        return;
    // The picture keeps its place under the pointer where the drag began. It is drawn inside
    // the window, over its panes: a window system may not let a program move a window of
    // its own (Wayland), and the drag ends at the window's edge anyway (or goes on as the
    // desktop's drag, with a picture of the desktop's). While the button is down the pane
    // the press went to gets every move and the release, on every window system: no grab.
    hotSpot_ = list_.viewport()->mapFromGlobal(pressPos_) - origin;
    QPixmap faded(image.size());
    faded.setDevicePixelRatio(image.devicePixelRatio());
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.setOpacity(PictureOpacity);
        painter.drawPixmap(0, 0, image);
    }
    picture_ = std::make_unique<QLabel>(view_.window());
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture_->setAttribute(Qt::WA_TranslucentBackground);
    picture_->setPixmap(faded);
    picture_->resize(image.size() / image.devicePixelRatio());
    picture_->move(view_.window()->mapFromGlobal(globalPos) - hotSpot_);
    picture_->show();
    picture_->raise();
    follow(globalPos);
}

const QWidget* RowDrag::widgetUnder(const QPoint& globalPos) const {
    // The drag picture itself lies under the pointer: look into the window the rows came from.
    QWidget* window = view_.window();
    const QPoint local = window->mapFromGlobal(globalPos);
    return window->rect().contains(local) ? window->childAt(local) : nullptr;
}

bool RowDrag::overAList(const QPoint& globalPos) const {
    const QWidget* under = widgetUnder(globalPos);
    return isPartOf(under, &list_) || (ends_.target && isPartOf(under, ends_.target()));
}

void RowDrag::follow(const QPoint& globalPos) {
    if (ends_.leftWindow && !view_.window()->geometry().contains(globalPos)) {
        stop();
        ends_.leftWindow();
        return;
    }
    if (picture_)
        picture_->move(view_.window()->mapFromGlobal(globalPos) - hotSpot_);
    view_.setCursor(overAList(globalPos) ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

void RowDrag::stop() {
    picture_.reset();
    view_.unsetCursor();
}

void RowDrag::end(const QPoint& globalPos) {
    stop();
    const QWidget* under = widgetUnder(globalPos);
    // Only the target list takes a drop. A release over the source list does nothing, though the
    // cursor allows it there.
    if (ends_.target && isPartOf(under, ends_.target()) && ends_.drop) {
        // repaint draws at once, so the view is fresh before drop runs; an update would wait for
        // the event loop.
        view_.repaint();
        ends_.drop();
    }
    view_.update();
}
