// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusPeerProcess.h"

#include "BusTestMessages.h"
#include "support/ProgramRunner.h"

#include <QFile>

#include <csignal>

namespace bustest {

namespace {

constexpr int StartLimitMs = 20000;
constexpr int EndLimitMs = 20000;

}  // namespace

BusPeerProcess::BusPeerProcess(const QString& title) : title_(title) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(
        QString::fromStdString(testsupport::builtProgram("tests/ipc/bus_test_peer")),
        {QStringLiteral("--title"), title, QStringLiteral("--log"), QString::fromStdString(dir_.file("log"))});
    if (!process_.waitForStarted(StartLimitMs))
        return;
    // A read may bring only part of a line, so this waits until a whole one is there. The wait
    // also fails when the peer ends, and the limit applies to each wait, not to the sum.
    while (!process_.canReadLine() && process_.waitForReadyRead(StartLimitMs)) {
    }
    const QByteArray line = process_.readLine().trimmed();
    // When the start fails or no known line comes, both flags stay false, so a test can tell
    // silence from a refusal.
    ready_ = line == ReadyLine;
    refused_ = line == NotRegisteredLine;
}

BusPeerProcess::~BusPeerProcess() { kill(); }

// The state check matters because pid() is 0 without a process, and a signal sent to 0 would stop
// the test program's own process group.
void BusPeerProcess::freeze() const {
    if (process_.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(pid()), SIGSTOP);
}

void BusPeerProcess::thaw() const {
    if (process_.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(pid()), SIGCONT);
}

void BusPeerProcess::kill() {
    if (process_.state() == QProcess::NotRunning)
        return;
    thaw();
    process_.kill();
    process_.waitForFinished(EndLimitMs);
}

// Empty also when the file can't be opened, such as before the peer has created it.
QStringList BusPeerProcess::log() const {
    QFile file(QString::fromStdString(dir_.file("log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace bustest
