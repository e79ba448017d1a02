// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bus_test_peer program run for one test: started under a title, stopped, resumed or
// killed on request, and ended with the test.

#include "support/TempDir.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace bustest {

class BusPeerProcess {
public:
    // Starts the peer under `title` and waits until it listens or has given up.
    explicit BusPeerProcess(const QString& title);
    // Kills a peer still running (resuming it first, should it be stopped).
    ~BusPeerProcess();
    BusPeerProcess(const BusPeerProcess&) = delete;
    BusPeerProcess& operator=(const BusPeerProcess&) = delete;

    // It registered its title and listens.
    bool ready() const { return ready_; }
    // It ended without registering (its first line said so).
    bool refusedTitle() const { return refused_; }
    qint64 pid() const { return process_.processId(); }
    const QString& title() const { return title_; }

    void freeze() const;  // SIGSTOP
    void thaw() const;    // SIGCONT
    // SIGKILL, and waits for its end.
    void kill();

    // The lines of its log: "handled <id> <lParam>" for each message it handled.
    QStringList log() const;

private:
    QString title_;
    testsupport::TempDir dir_;
    QProcess process_;
    bool ready_ = false;
    bool refused_ = false;
};

}  // namespace bustest
