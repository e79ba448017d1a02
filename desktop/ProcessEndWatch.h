// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Says when a process ends, one this program started detached (so not its child) as well:
// through a process descriptor the system makes readable at the process's end, or, where
// the system gives none, by looking every quarter second whether the process still lives.

#include "platform/UniqueFd.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>

class QSocketNotifier;

class ProcessEndWatch : public QObject {
    Q_OBJECT
public:
    // Watches `pid`; ended() comes once, from the event loop, also when it has ended already.
    explicit ProcessEndWatch(std::int64_t pid, QObject* parent = nullptr);
    ~ProcessEndWatch() override;

    // Whether the process still runs (a zombie counts as ended).
    bool alive() const;

signals:
    void ended();

private:
    void sayEnded();

    std::int64_t pid_;
    platform::UniqueFd pidFd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer look_;
    bool said_ = false;
};
