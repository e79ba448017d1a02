// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/BrowserLauncher.h"

#include "desktop/DesktopEntry.h"
#include "platform/UniqueFd.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace desktop {

namespace {

constexpr int AskMs = 3000;  // xdg-mime answers at once; a hung one is not waited for long

// One browser started: watched through a descriptor of the process (pidfd) until it ends,
// so that it is reaped whenever it ends and never killed when the window closes.
class Started : public QObject {
public:
    Started(pid_t pid, int graceMs, std::function<void()> failed, QObject* parent)
        : QObject(parent), pid_(pid), failed_(std::move(failed)) {
        process_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
        if (!process_) {
            decided_ = true;  // cannot be watched: taken to have opened it
            return;
        }
        notifier_ = new QSocketNotifier(process_.get(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { ended(); });
        QTimer::singleShot(graceMs, this, [this] { decided_ = true; });
    }
    ~Started() override { delete notifier_; }

private:
    void ended() {
        siginfo_t info{};
        const bool reaped = ::waitid(P_PIDFD, static_cast<id_t>(process_.get()), &info, WEXITED | WNOHANG) == 0;
        if (reaped && info.si_pid == 0)
            return;  // not yet
        const bool failedEnd = !reaped || info.si_code != CLD_EXITED || info.si_status != 0;
        if (!decided_ && failedEnd && failed_)
            failed_();
        decided_ = true;
        notifier_->setEnabled(false);
        deleteLater();
    }

    pid_t pid_;
    std::function<void()> failed_;
    platform::UniqueFd process_;
    QSocketNotifier* notifier_ = nullptr;
    bool decided_ = false;
};

// Starts `command` in a session of its own (signals to the window's do not reach it);
// its process id, or -1.
pid_t spawn(const QStringList& command) {
    std::vector<QByteArray> words;
    words.reserve(static_cast<std::size_t>(command.size()));
    for (const QString& word : command)
        words.push_back(word.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int result = ::posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return result == 0 ? pid : -1;
}

}  // namespace

BrowserLauncher::BrowserLauncher(QObject* parent, int graceMs) : QObject(parent), graceMs_(graceMs) {}

QString BrowserLauncher::defaultBrowserId() {
    QProcess ask;
    ask.start(QStringLiteral("xdg-mime"),
              {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/http")});
    if (!ask.waitForFinished(AskMs) || ask.exitStatus() != QProcess::NormalExit || ask.exitCode() != 0) {
        ask.kill();
        ask.waitForFinished(AskMs);
        return {};
    }
    // One id a line; the first is the one the desktop chose.
    return QString::fromLocal8Bit(ask.readAllStandardOutput()).section('\n', 0, 0).trimmed().section(';', 0, 0);
}

void BrowserLauncher::open(const QUrl& page, std::function<void()> failed) {
    const QString entry = desktopEntryFile(defaultBrowserId());
    const std::optional<QStringList> command = entry.isEmpty() ? std::nullopt : desktopEntryCommand(entry, page);
    const pid_t pid = command ? spawn(*command) : -1;
    if (pid < 0) {
        if (failed)
            failed();
        return;
    }
    new Started(pid, graceMs_, std::move(failed), this);
}

}  // namespace desktop
