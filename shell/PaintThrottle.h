// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values a transfer changes after every data block (the rate, the bars' positions) reach
// their widgets at most every 50 ms: the transfers hand the window a turn of its event
// handling before each block, and repainting the dialog and the status bar at each of
// those turns would cost more than the transfer itself. The latest value is always the one
// shown, and flush() shows it at once.

#include <QTimer>
#include <functional>

class PaintThrottle {
public:
    static constexpr int IntervalMs = 50;

    explicit PaintThrottle(std::function<void()> show) : show_(std::move(show)) {
        timer_.setSingleShot(true);
        timer_.setInterval(IntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { show_(); });
    }

    // A value changed: it is shown within the interval.
    void changed() {
        if (!timer_.isActive())
            timer_.start();
    }
    void flush() {
        timer_.stop();
        show_();
    }

private:
    std::function<void()> show_;
    QTimer timer_;
};
