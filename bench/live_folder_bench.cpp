// SPDX-License-Identifier: GPL-3.0-or-later
// The PC file list following a folder that never stops changing: another process makes and
// removes a file in it 30,000 times a second (15,000 of each), as a download in progress or
// a build does, while the list shows the folder (1,000 audio files). Beside it, in the same
// run and under the same load, the plain Qt way: a QFileSystemWatcher whose every change
// restarts a 250 ms timer that lists the folder again into a QTreeWidget.
//
//   live-folder-cpu     the window process's CPU time over the burst, in per cent of one
//                       core (ours, then the reference)
//   live-folder-shown   how long a new audio file takes to show while the burst goes on
//
// Each side runs for `seconds` (default 10) with the burst; the new file comes half way.

#include "bench/support/TempFolder.h"
#include "desktop/Profile.h"
#include "platform/LanguageId.h"
#include "shell/WindowResources.h"
#include "skins/CListCtrlImg.h"
#include "views/CPcListView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int ChangesPerSecond = 30000;
constexpr int ShownFiles = 1000;

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The other program: makes and removes `folder`/churn.tmp at the given pace until killed;
// says how many changes it made when it ends.
volatile std::sig_atomic_t churnStop = 0;
int churn(const std::string& folder) {
    std::signal(SIGTERM, [](int) { churnStop = 1; });
    const std::string file = folder + "/churn.tmp";
    const auto start = std::chrono::steady_clock::now();
    long changes = 0;
    while (!churnStop) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
        ::unlink(file.c_str());
        changes += 2;
        const auto due = start + std::chrono::microseconds(changes * 1000000 / ChangesPerSecond);
        std::this_thread::sleep_until(due);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.0f\n", double(changes) / seconds);
    return 0;
}

struct Burst {
    pid_t pid = -1;
    int out = -1;
};

Burst startBurst(const char* self, const std::string& folder) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string mode = "--churn";
    std::string dir = folder;
    char* args[] = {const_cast<char*>(self), mode.data(), dir.data(), nullptr};
    Burst burst;
    if (posix_spawn(&burst.pid, self, &actions, nullptr, args, environ) != 0)
        throw std::runtime_error("cannot start the burst");
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    burst.out = pipeFds[0];
    return burst;
}

// Ends the burst; its pace, in changes a second.
double endBurst(Burst& burst) {
    ::kill(burst.pid, SIGTERM);
    char line[32] = {};
    const ssize_t got = ::read(burst.out, line, sizeof line - 1);
    ::close(burst.out);
    ::waitpid(burst.pid, nullptr, 0);
    return got > 0 ? std::atof(line) : 0;
}

struct Measure {
    double cpuPercent = 0;
    double shownMs = -1;  // -1: not shown while the burst lasted
    double pace = 0;
};

// Runs the event loop for `seconds` while the burst goes on; half way a new file comes,
// and `shows` tells when it is shown.
Measure underBurst(const char* self, const std::string& folder, int seconds, const std::function<bool()>& shows) {
    Burst burst = startBurst(self, folder);
    QThread::msleep(200);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    Measure measure;
    qint64 madeAt = -1;
    // The event loop waits for events as the window's does; a check every 10 ms.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (madeAt < 0 && clock.elapsed() >= seconds * 500) {
            std::fclose(std::fopen((folder + "/new.mp3").c_str(), "w"));
            madeAt = clock.elapsed();
        }
        if (madeAt >= 0 && measure.shownMs < 0 && shows())
            measure.shownMs = double(clock.elapsed() - madeAt);
        if (clock.elapsed() >= seconds * 1000)
            loop.quit();
    });
    check.start(10);
    loop.exec();
    measure.cpuPercent = 100 * (cpuSeconds() - cpuBefore) / (double(clock.elapsed()) / 1000);
    measure.pace = endBurst(burst);
    std::filesystem::remove(folder + "/new.mp3");
    return measure;
}

// The plain Qt way: every change restarts the settle timer; the timer lists the folder.
class ReferenceList {
public:
    explicit ReferenceList(const QString& folder) : folder_(folder) {
        tree_.setColumnCount(4);
        tree_.resize(800, 600);
        tree_.show();
        settle_.setSingleShot(true);
        settle_.setInterval(250);
        QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { settle_.start(); });
        QObject::connect(&settle_, &QTimer::timeout, [this] { fill(); });
        watcher_.addPath(folder);
        fill();
    }
    bool shows(const QString& name) const { return !tree_.findItems(name, Qt::MatchExactly).isEmpty(); }

private:
    void fill() {
        tree_.clear();
        QList<QTreeWidgetItem*> rows;
        const QStringList patterns{"*.mp3", "*.wma", "*.aac", "*.g726"};
        for (const QFileInfo& file : QDir(folder_).entryInfoList(patterns, QDir::Files, QDir::Name))
            rows.append(new QTreeWidgetItem({file.fileName(), QString::number(file.size())}));
        tree_.addTopLevelItems(rows);
    }

    QString folder_;
    QTreeWidget tree_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

void report(const Measure& ours, const Measure& reference) {
    auto shown = [](double ms) { return ms < 0 ? std::string("not shown") : std::to_string(int(ms)) + " ms"; };
    std::printf("%-18s %6.2f  (PlayerDesk %5.1f %% of a core, reference %5.1f %%; burst %.0f and %.0f changes/s)\n",
                "live-folder-cpu", reference.cpuPercent > 0 ? ours.cpuPercent / reference.cpuPercent : 0,
                ours.cpuPercent, reference.cpuPercent, ours.pace, reference.pace);
    std::printf("%-18s         (PlayerDesk %s, reference %s)\n", "live-folder-shown", shown(ours.shownMs).c_str(),
                shown(reference.shownMs).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--churn")
        return churn(argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10;
    const std::string work = bench::makeTempFolder("live-folder-bench-XXXXXX");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(work + "/config"));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(work + "/cache"));
    std::filesystem::create_directories(work + "/runtime");
    std::filesystem::permissions(work + "/runtime", std::filesystem::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(work + "/runtime"));
    int code = 0;
    try {
        QApplication app(argc, argv);
        initWindowResources();
        const std::string folder = work + "/music";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < ShownFiles; ++i)
            std::fclose(std::fopen((folder + "/Track " + std::to_string(i) + ".mp3").c_str(), "w"));
        const QString path = QString::fromStdString(folder + "/");

        Measure ours;
        {
            Profile profile(QStringLiteral("live-folder-bench"));
            CPcListView view(platform::EnglishLanguageId, profile, QStringLiteral("fakesink"));
            view.resize(800, 600);
            view.OnInitialUpdate();
            view.show();
            view.LoadFolder(path);
            ours = underBurst(argv[0], folder, seconds, [&view] {
                return !view.list()->findItems(QStringLiteral("new.mp3"), Qt::MatchExactly).isEmpty();
            });
        }
        Measure reference;
        {
            ReferenceList list(path);
            reference = underBurst(argv[0], folder, seconds, [&list] { return list.shows(QStringLiteral("new.mp3")); });
        }
        report(ours, reference);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "live_folder_bench: %s\n", error.what());
        code = 1;
    }
    std::filesystem::remove_all(work);
    return code;
}
