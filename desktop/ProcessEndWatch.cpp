// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/ProcessEndWatch.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int LookEveryMs = 250;

int openProcessDescriptor(std::int64_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    static_cast<void>(pid);
    errno = ENOSYS;
    return -1;
#endif
}

// A process that has ended but is not reaped yet still answers kill(); its state says it.
bool isZombie(std::int64_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace

ProcessEndWatch::ProcessEndWatch(std::int64_t pid, QObject* parent) : QObject(parent), pid_(pid) {
    if (pid_ > 0)
        pidFd_.reset(openProcessDescriptor(pid_));
    if (pidFd_) {
        notifier_ = std::make_unique<QSocketNotifier>(pidFd_.get(), QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &ProcessEndWatch::sayEnded);
    } else {
        connect(&look_, &QTimer::timeout, this, [this] {
            if (!alive())
                sayEnded();
        });
        look_.start(LookEveryMs);
    }
    // A process that is gone already (or never was) is said to have ended as well.
    if (!alive())
        QTimer::singleShot(0, this, &ProcessEndWatch::sayEnded);
}

ProcessEndWatch::~ProcessEndWatch() = default;

bool ProcessEndWatch::alive() const {
    if (pid_ <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid_), 0) != 0 && errno != EPERM)
        return false;
    return !isZombie(pid_);
}

void ProcessEndWatch::sayEnded() {
    if (said_)
        return;
    said_ = true;
    look_.stop();
    if (notifier_)
        notifier_->setEnabled(false);
    emit ended();
}
