// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells of each left click in a widget (anywhere in it, on a row or not) without taking the
// click from the widget: the views react to clicks in their lists and trees this way, and
// the widgets' own mouse handling stays theirs.

#include <QObject>
#include <functional>

class QWidget;

class LeftClickWatcher : public QObject {
    Q_OBJECT
public:
    // Watches `widget` for as long as it lives (the watcher is its child).
    LeftClickWatcher(QWidget* widget, std::function<void()> onLeftClick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onLeftClick_;
};
