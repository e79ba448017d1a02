// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/LeftClickWatcher.h"

#include <QMouseEvent>
#include <QWidget>

LeftClickWatcher::LeftClickWatcher(QWidget* widget, std::function<void()> onLeftClick)
    : QObject(widget), onLeftClick_(std::move(onLeftClick)) {
    widget->installEventFilter(this);
}

// Runs the callback before the widget handles the press, so it sees the widget's state from before
// the click. The second press of a double click has another event type and is not told.
bool LeftClickWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        onLeftClick_)
        onLeftClick_();
    return QObject::eventFilter(watched, event);
}
