// SPDX-License-Identifier: GPL-3.0-or-later
// The PC views with large folders, each beside a plain Qt reference measured in the same
// run on Qt's offscreen platform (medians of 5):
//
//   pc-list-show-1k/10k/50k  the PC file list lists a folder and paints, against a plain
//                            QTreeWidget that reads the same folder with QDir and shows
//                            the same four columns
//   pc-list-sort-10k/50k     one header click (the worst of Name, Size, Date) with every
//                            third row selected, against QTreeWidget::sortItems on the same
//                            rows and selection
//   pc-tree-expand-10k       opening a folder of 10,000 subfolders in the PC folder tree,
//                            against the same reads (QDir), the names sorted and the
//                            children added in one call to a plain tree
//   first-paint-ratio        start to first paint of PlayerDesk's window with a simulated
//                            player and a saved folder of 10,000 files, against a trivial
//                            Qt Widgets program; both are started as processes, in turn,
//                            medians of 15
//
// Each line: name, ratio (ours / reference), then both times in milliseconds. The folders
// are made in a temporary folder and removed afterwards. Naming parts (`list`, `tree`,
// `first-paint`) runs only those. Naming parts (`list`, `tree`,
// `first-paint`) runs only those.

#include "bench/support/TempFolder.h"
#include "desktop/Profile.h"
#include "desktop/ShellSeams.h"
#include "platform/Clock.h"
#include "platform/LanguageId.h"
#include "playerfiles/MessageTexts.h"
#include "playersim/firmware/SimulatedPlayer.h"
#include "shell/CMainFrame.h"
#include "shell/WindowResources.h"
#include "skins/CListCtrlImg.h"
#include "skins/CTreeCtrlImg.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QSettings>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Runs = 5;
constexpr int FirstPaintRuns = 15;
constexpr int TreeSubfolders = 10000;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timed(const std::function<void()>& work) {
    const Clock::time_point start = Clock::now();
    work();
    return ms(Clock::now() - start);
}

// Lets layouts and paints that the work queued run, so that each measure ends painted.
void paintNow(QWidget& widget) {
    QCoreApplication::processEvents();
    widget.repaint();
    QCoreApplication::processEvents();
}

void report(const char* name, double ours, double reference) {
    std::printf("%-20s %6.2f  (PlayerDesk %8.1f ms, reference %8.1f ms)\n", name, ours / reference, ours, reference);
    std::fflush(stdout);
}

// --- The folders -------------------------------------------------------------------------

// A music folder of `count` audio files with varied names, sizes and dates, a few Korean
// names and a few other files among them. Sizes are sparse: nothing is written.
void makeMusicFolder(const std::string& folder, int count) {
    std::filesystem::create_directories(folder);
    std::mt19937 random(static_cast<unsigned>(count));
    const char* extensions[] = {".mp3", ".wma", ".MP3", ".aac", ".g726"};
    const char* artists[] = {"Blue Harbour", "Quiet Rooms", "한국 가수", "Northern Lines", "Zephyr"};
    for (int i = 0; i < count; ++i) {
        const std::string name = std::string(artists[random() % std::size(artists)]) + " - Track " +
                                 std::to_string(random() % 100000) + "-" + std::to_string(i) +
                                 extensions[random() % std::size(extensions)];
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot make " + path);
        static_cast<void>(::ftruncate(fd, static_cast<off_t>(random() % (12u << 20))));
        const timespec written{static_cast<time_t>(946684800 + random() % 850000000), 0};
        const timespec times[2] = {written, written};
        static_cast<void>(::futimens(fd, times));
        ::close(fd);
    }
    for (int i = 0; i < count / 20; ++i)  // covers and notes the audio-only listing passes over
        std::filesystem::create_directories(folder + "/cover" + std::to_string(i) + ".jpg.d");
}

void makeSubfolders(const std::string& folder, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string child = folder + "/Album " + std::to_string((i * 7919) % count);
        std::filesystem::create_directories(i % 10 == 0 ? child + "/CD1" : child);
    }
}

// --- The PC file list ----------------------------------------------------------------------

QString sizeTextOf(qint64 bytes) { return QLocale::c().toString((bytes + 1023) / 1024) + QStringLiteral(" KB"); }

// A plain Qt list of a folder: QDir reads it sorted, a QTreeWidget shows four columns.
void fillReference(QTreeWidget& tree, const QString& folder) {
    tree.clear();
    QList<QTreeWidgetItem*> rows;
    const QStringList patterns{"*.mp3", "*.wma", "*.aac", "*.g726"};
    for (const QFileInfo& file : QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden, QDir::Name))
        rows.append(new QTreeWidgetItem({file.fileName(), sizeTextOf(file.size()), file.suffix() + " File",
                                         file.lastModified().toString(QStringLiteral("yyyy/MM/dd"))}));
    tree.addTopLevelItems(rows);
}

void selectEveryThirdRow(QTreeWidget& tree) {
    QItemSelection selection;
    for (int row = 0; row < tree.topLevelItemCount(); row += 3)
        selection.select(tree.model()->index(row, 0), tree.model()->index(row, 3));
    tree.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void benchList(const std::string& work, const Profile& profile) {
    CPcListView view(platform::EnglishLanguageId, profile, QStringLiteral("fakesink"));
    view.resize(800, 600);
    view.OnInitialUpdate();
    view.show();
    QTreeWidget reference;
    reference.setColumnCount(4);
    reference.setSelectionMode(QAbstractItemView::ExtendedSelection);
    reference.resize(800, 600);
    reference.show();

    for (const int count : {1000, 10000, 50000}) {
        const std::string folder = work + "/music" + std::to_string(count);
        makeMusicFolder(folder, count);
        const QString path = QString::fromStdString(folder + "/");
        std::vector<double> ours;
        std::vector<double> theirs;
        for (int run = 0; run < Runs; ++run) {
            ours.push_back(timed([&] {
                view.LoadFolder(path);
                paintNow(view);
            }));
            theirs.push_back(timed([&] {
                fillReference(reference, path);
                paintNow(reference);
            }));
        }
        const std::string name = "pc-list-show-" + std::to_string(count / 1000) + "k";
        report(name.c_str(), median(ours), median(theirs));
        if (count < 10000)
            continue;

        // The header clicks: each column both ways, the worst column's median.
        double worstOurs = 0;
        double worstTheirs = 0;
        for (const int column : {CPcListView::NameColumn, CPcListView::SizeColumn, CPcListView::DateColumn}) {
            selectEveryThirdRow(*view.list());
            selectEveryThirdRow(reference);
            std::vector<double> oursSort;
            std::vector<double> theirsSort;
            for (int run = 0; run < Runs; ++run) {
                oursSort.push_back(timed([&] {
                    view.OnColumnClick(column);
                    paintNow(view);
                }));
                theirsSort.push_back(timed([&] {
                    reference.sortItems(column, run % 2 == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
                    paintNow(reference);
                }));
            }
            worstOurs = std::max(worstOurs, median(oursSort));
            worstTheirs = std::max(worstTheirs, median(theirsSort));
        }
        report(("pc-list-sort-" + std::to_string(count / 1000) + "k").c_str(), worstOurs, worstTheirs);
    }
}

// --- The PC folder tree --------------------------------------------------------------------

void benchTree(const std::string& work, const Profile& profile) {
    const std::string root = work + "/tree";
    makeSubfolders(root + "/Albums", TreeSubfolders);
    CPcTreeView view(profile, [&root] { return std::vector<PcVolume>{{QString::fromStdString(root + "/")}}; });
    view.resize(300, 600);
    view.OnInitialUpdate();
    view.show();
    QTreeWidgetItem* volume = view.tree()->topLevelItem(0);
    volume->setExpanded(true);
    QTreeWidgetItem* albums = volume->child(0);

    QTreeWidget reference;
    reference.resize(300, 600);
    reference.show();
    auto* referenceAlbums = new QTreeWidgetItem({QStringLiteral("Albums")});
    reference.addTopLevelItem(referenceAlbums);
    const QIcon folderIcon(QStringLiteral(":/icons/tree-folder-closed.svg"));
    const QString albumsPath = QString::fromStdString(root + "/Albums/");
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;

    std::vector<double> ours;
    std::vector<double> theirs;
    for (int run = 0; run < Runs; ++run) {
        ours.push_back(timed([&] {
            albums->setExpanded(true);
            paintNow(view);
        }));
        albums->setExpanded(false);
        theirs.push_back(timed([&] {
            qDeleteAll(referenceAlbums->takeChildren());
            QStringList names = QDir(albumsPath).entryList(folders, QDir::NoSort);
            names.sort(Qt::CaseSensitive);
            QList<QTreeWidgetItem*> children;
            for (const QString& name : names) {
                auto* child = new QTreeWidgetItem({name});
                child->setIcon(0, folderIcon);
                if (QDirIterator(albumsPath + name, folders).hasNext())
                    child->addChild(new QTreeWidgetItem({QStringLiteral("0")}));
                children.append(child);
            }
            referenceAlbums->addChildren(children);
            referenceAlbums->setExpanded(true);
            paintNow(reference);
        }));
        referenceAlbums->setExpanded(false);
    }
    if (albums->childCount() != TreeSubfolders || referenceAlbums->childCount() != TreeSubfolders)
        throw std::runtime_error("the trees did not show every subfolder");
    report("pc-tree-expand-10k", median(ours), median(theirs));
}

// --- First paint, each program a process of its own ----------------------------------------

// Writes one line to stdout once the shown `window` was painted the first time, and ends
// the process. The expose that paints it has not been handled yet when show() returns; this
// filter, installed last, is asked first, so the line comes before anything else the window
// queued on that expose (PlayerDesk's first work with the player).
void exitAfterFirstPaint(QWidget& window) {
    struct Watcher : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Expose)
                QMetaObject::invokeMethod(
                    this,
                    [] {
                        std::puts("painted");
                        std::fflush(stdout);
                        std::_Exit(0);
                    },
                    Qt::QueuedConnection);
            return false;
        }
    };
    window.windowHandle()->installEventFilter(new Watcher);
}

int firstPaintTrivial(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
    window.resize(1024, 700);
    window.show();
    exitAfterFirstPaint(window);
    return QApplication::exec();
}

int firstPaintFrame(int argc, char** argv, const std::string& work) {
    QApplication app(argc, argv);
    initWindowResources();
    playersim::PlayerOptions options;
    options.cardInserted = false;
    playersim::SimulatedPlayer sim(work + "/player", options);
    ShellSeams seams = productionSeams();
    seams.volumes = [work] { return std::vector<PcVolume>{{QString::fromStdString(work + "/"), PcVolumeKind::Fixed}}; };
    seams.pollTimerRuns = false;
    seams.previewAudioSink = QStringLiteral("fakesink");
    CMainFrame frame(sim.channel(), seams);
    frame.resize(1024, 700);
    frame.show();
    exitAfterFirstPaint(frame);
    return QApplication::exec();
}

// Milliseconds from starting `mode` of this program to its line.
double firstPaintMs(const char* self, const char* mode, const std::string& work) {
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string modeArg = mode;
    std::string workArg = work;
    char* args[] = {const_cast<char*>(self), modeArg.data(), workArg.data(), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, self, &actions, nullptr, args, environ) != 0)
        throw std::runtime_error("cannot start the program");
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char line[16] = {};
    const ssize_t got = ::read(out[0], line, sizeof line - 1);
    const double took = ms(Clock::now() - start);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got <= 0 || std::string(line).rfind("painted", 0) != 0)
        throw std::runtime_error(std::string("no first paint from ") + mode);
    return took;
}

void benchFirstPaint(const char* self, const std::string& work) {
    // The player's memory made once, as a player that was used before; the saved folder in
    // the profile the window reads.
    const std::string frameWork = work + "/start";
    std::filesystem::create_directories(frameWork + "/player");
    {
        playersim::PlayerOptions options;
        options.cardInserted = false;
        playersim::SimulatedPlayer sim(frameWork + "/player", options);
    }
    makeMusicFolder(frameWork + "/saved", 10000);
    std::filesystem::create_directories(frameWork + "/empty");
    Profile profile(QString::fromStdString(playerfiles::applicationTitle()));
    const auto saveFolder = [&](const char* folder) {
        profile.WriteProfileString(QStringLiteral("PATH"), QStringLiteral("DIRECTORY"),
                                   QString::fromStdString(frameWork + "/" + folder + "/"));
        profile.sync();
    };
    // Starts are short and the machine's pace drifts between them: more of them than the
    // other measures take, and PlayerDesk's and the trivial program's in turn, so that a
    // slow moment falls on both. The first start (which also keeps the drawn icons, as any
    // start after the first finds them) is not counted.
    saveFolder("empty");
    firstPaintMs(self, "--first-paint-frame", frameWork);
    std::vector<double> emptyFolder;
    emptyFolder.reserve(FirstPaintRuns);
    for (int run = 0; run < FirstPaintRuns; ++run)
        emptyFolder.push_back(firstPaintMs(self, "--first-paint-frame", frameWork));
    saveFolder("saved");
    std::vector<double> savedFolder;
    std::vector<double> trivial;
    for (int run = 0; run < FirstPaintRuns; ++run) {
        savedFolder.push_back(firstPaintMs(self, "--first-paint-frame", frameWork));
        trivial.push_back(firstPaintMs(self, "--first-paint-trivial", frameWork));
    }
    report("first-paint-ratio", median(savedFolder), median(trivial));
    std::printf("%-20s         (PlayerDesk %8.1f ms with an empty saved folder)\n", "", median(emptyFolder));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--first-paint-trivial")
        return firstPaintTrivial(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--first-paint-frame")
        return firstPaintFrame(argc, argv, argv[2]);

    const std::string work = bench::makeTempFolder("pc-views-bench-XXXXXX");
    // Every process of the run keeps its settings and its cache in the work folder.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(work + "/config"));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(work + "/cache"));
    int code = 0;
    try {
        QApplication app(argc, argv);
        initWindowResources();
        Profile profile(QStringLiteral("pc views bench"));
        const std::vector<std::string> parts(argv + 1, argv + argc);
        const auto wanted = [&parts](const char* part) {
            return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
        };
        for (const std::string& part : parts)
            if (part != "list" && part != "tree" && part != "first-paint")
                throw std::runtime_error("unknown part " + part + " (list, tree, first-paint)");
        if (wanted("list"))
            benchList(work, profile);
        if (wanted("tree"))
            benchTree(work, profile);
        if (wanted("first-paint"))
            benchFirstPaint(argv[0], work);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pc_views_bench: %s\n", error.what());
        code = 1;
    }
    std::filesystem::remove_all(work);
    return code;
}
