// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main frame on the in-process simulated player, a temporary PC folder tree as
// the only volume, a temporary settings folder and a virtual clock: what a widget test
// drives. Message boxes are answered from a queue and kept; the browser and the poll
// timer are recorded, not run. The window is shown with explicit geometry and exposed.

#include "playersim/firmware/SimulatedPlayer.h"
#include "shell/CMainFrame.h"
#include "support/TempDir.h"

#include <QPoint>
#include <QRect>
#include <QUrl>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace windowtest {

struct ShownBox {
    std::string text;
    std::string caption;
    playerfiles::MessageIcon icon;
    playerfiles::MessageButtons buttons;
    std::string detail;  // which file and why, when the box says it
};

// A file put on a memory of the player before the window starts.
struct PlayerFile {
    std::string name;
    std::string bytes;
    playersim::Memory memory = playersim::Memory::Internal;
};

struct RigOptions {
    int languageId = 1033;
    std::vector<PlayerFile> playerFiles{};
    bool cardInserted = true;
    std::uint64_t internalBytes = 0;  // the internal memory's size; 0: a small one (8 MiB)
    bool playerPresent = true;        // false: the cable is pulled before the window starts
    bool show = true;                 // show the window (its views make their first display)
    QRect geometry{0, 0, 1024, 700};
    QString converterProgram{};                       // the converter the Convert command starts
    int converterSendTimeoutMs = 10000;               // how long the converter may take to answer
    bool browserOpens = true;                         // false: the desktop cannot open a page (no browser)
    desktop::FolderWatch::AddWatch addFolderWatch{};  // how the PC views add watches; empty: the system's
    // The desktop's drag of player rows (the file manager's side); empty: QDrag's own.
    std::function<Qt::DropAction(QDrag&)> desktopDrag{};
    int dragOutTakeWaitMs = 60000;                             // how long the file manager has to take a drop's files
    QString devicePath = QStringLiteral("/run/rig/Vexlink0");  // named when no player answers
};

class WindowRig {
public:
    explicit WindowRig(const RigOptions& options = {});
    ~WindowRig();

    CMainFrame& frame() { return *frame_; }
    playersim::Player& player() { return sim_->player(); }
    platform::VirtualClock& clock() { return clock_; }
    // The PC folder tree's only volume: a temporary folder.
    const testsupport::TempDir& pcRoot() const { return pcRoot_; }
    std::string pcPath(const std::string& relative) const { return pcRoot_.file(relative); }
    // Where the window stages player files dragged out to the desktop: <cache>/PlayerDesk/drag-out
    // below a cache folder of the test's own.
    std::string stagingRoot() const { return staging_.path() + "/PlayerDesk/drag-out"; }
    std::string stagingCache() const { return staging_.path(); }
    std::string image(playersim::Memory memory) const { return sim_->imagePath(memory); }

    // Writes a PC file (folders made as needed).
    void writePcFile(const std::string& relative, const std::string& bytes) const;
    // Makes a new frame on the same player, settings and PC folder (the next start).
    void restart(const RigOptions& options);
    // Puts a file on a memory of the player directly, as another program would have.
    void seedPlayer(const PlayerFile& file);

    // Boxes shown so far; answers for the Yes/No ones (Yes when the queue is empty).
    std::vector<ShownBox> boxes;
    std::deque<playerfiles::MessageAnswer> answers;
    std::vector<std::string> boxTexts() const;
    // Runs during each box, before it is answered (a look at the window while it is open).
    std::function<void(const ShownBox&)> duringBox;
    std::vector<QUrl> openedUrls;
    // The "..." of Setup Environment: the folders it was opened in, and what it answers.
    std::vector<QString> bitmapChooserFolders;
    QString nextChosenBitmap;

    // A tick of timer 1.
    void tick() { frame_->OnTimer(1); }

private:
    void makeFrame(const RigOptions& options);

    testsupport::TempDir settings_;
    testsupport::TempDir playerDir_;
    testsupport::TempDir pcRoot_;
    testsupport::TempDir staging_;
    platform::VirtualClock clock_;
    std::unique_ptr<playersim::SimulatedPlayer> sim_;
    std::unique_ptr<CMainFrame> frame_;
};

// The window's event loop for a moment, so that posted events (paints, layouts) are done.
void settle();
// Shows the window and waits until it is exposed and has run its views' first work
// (identify, first listings). A window made with `RigOptions{.show = false}` is shown so
// once the test has put its files onto the player.
void showWindow(CMainFrame& frame);

}  // namespace windowtest
