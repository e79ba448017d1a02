// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowRig.h"

#include "support/FileBytes.h"

#include <QApplication>
#include <QDrag>
#include <QSettings>
#include <QTest>
#include <filesystem>

namespace windowtest {

// Wires a main frame to a simulated player and records what the frame asks of the desktop. The
// constructor redirects the settings folder, creates and seeds the player, pulls the cable if
// asked, and builds the frame last, so the frame starts up against a finished state. makeFrame
// passes the frame callbacks that write into the rig's public members, where a test reads them or
// queues answers. restart replaces the frame alone, while player, clock, folders and recordings
// carry over.
WindowRig::WindowRig(const RigOptions& options) {
    Profile::useSettingsFolder(QString::fromStdString(settings_.path()));
    playersim::PlayerOptions playerOptions = playersim::SimulatedPlayer::smallOptions();
    playerOptions.cardInserted = options.cardInserted;
    if (options.internalBytes != 0)
        playerOptions.internal.sizeBytes = options.internalBytes;
    sim_ = std::make_unique<playersim::SimulatedPlayer>(playerDir_.path(), playerOptions, clock_);
    for (const PlayerFile& file : options.playerFiles)
        seedPlayer(file);
    if (!options.playerPresent)
        sim_->player().pullCable();
    makeFrame(options);
}

void WindowRig::seedPlayer(const PlayerFile& file) {
    playersim::FatVolume* volume = sim_->player().volume(file.memory);
    if (!volume)
        throw std::runtime_error("no such memory in the player");
    playersim::FatNewFile entry;
    // The requested 8.3 name: the volume makes it valid and unique.
    const std::size_t dot = file.name.rfind('.');
    // Without a dot, rfind gives npos and min turns it into 8, so "README" is its own base. "Long
    // track.mp3" gives "Long tra" and "mp3".
    const std::string base = file.name.substr(0, std::min<std::size_t>(dot, 8));
    const std::string extension = dot == std::string::npos ? "" : file.name.substr(dot + 1, 3);
    // Short parts stay padded with spaces: "a.mp3" becomes "a", seven spaces, then "mp3" from
    // offset 8.
    entry.shortName.fill(' ');
    std::copy(base.begin(), base.end(), entry.shortName.begin());
    std::copy(extension.begin(), extension.end(), entry.shortName.begin() + 8);
    for (char16_t unit : QString::fromStdString(file.name).toStdU16String())
        entry.longName.push_back(unit);
    entry.size = static_cast<std::uint32_t>(file.bytes.size());
    std::string error;
    // The steps stop at the first failure, and its error text ends up in the exception.
    auto writer = volume->beginFile(entry, &error);
    if (!writer ||
        !writer->append(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size(), &error) ||
        !writer->commit(&error))
        throw std::runtime_error("cannot seed " + file.name + ": " + error);
}

// The frame's callbacks capture this rig and its clock, so the frame must go while those members
// still exist.
WindowRig::~WindowRig() { frame_.reset(); }

void WindowRig::makeFrame(const RigOptions& options) {
    ShellSeams seams;
    seams.messageBox = [this](const MessageBoxRequest& request) {
        const ShownBox shown{request.text, request.caption, request.icon, request.buttons, request.detail};
        // Recorded before duringBox runs, so the hook already finds this box in the list. It may
        // also queue the answer, since the queue is read afterwards.
        boxes.push_back(shown);
        if (duringBox)
            duringBox(shown);
        // An Ok box takes nothing from the queue, so tests queue answers for the other boxes only.
        if (request.buttons == playerfiles::MessageButtons::Ok)
            return playerfiles::MessageAnswer::Ok;
        if (answers.empty())
            return playerfiles::MessageAnswer::Yes;
        const playerfiles::MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    };
    // The browserOpens flag is copied because the callback outlives the options reference. The
    // address is recorded even when opening is reported as failed.
    seams.openUrl = [this, opens = options.browserOpens](const QUrl& url, const std::function<void()>& failed) {
        openedUrls.push_back(url);
        if (!opens)
            failed();
    };
    seams.clock = &clock_;
    const QString root = QString::fromStdString(pcRoot_.path()) + '/';
    seams.volumes = [root] { return std::vector<PcVolume>{{root, PcVolumeKind::Fixed}}; };
    seams.languageId = options.languageId;
    seams.devicePath = options.devicePath;
    seams.pollTimerRuns = false;
    seams.converterProgram = options.converterProgram;
    seams.converterSendTimeoutMs = options.converterSendTimeoutMs;
    seams.previewAudioSink = QStringLiteral("fakesink sync=true");  // plays in real time, without a sound card
    seams.chooseBitmapFile = [this](QWidget*, const QString& initialFolder) {
        bitmapChooserFolders.push_back(initialFolder);
        return nextChosenBitmap;
    };
    seams.addFolderWatch = options.addFolderWatch;
    seams.dragOutTakeWaitMs = options.dragOutTakeWaitMs;
    seams.runDesktopDrag = options.desktopDrag ? options.desktopDrag : [](QDrag& drag) {
        return drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    };
    seams.stagingPlace = {QString::fromStdString(staging_.path()),
                          {QStringLiteral("PlayerDesk"), QStringLiteral("drag-out")}};
    frame_ = std::make_unique<CMainFrame>(sim_->channel(), std::move(seams));
    frame_->setGeometry(options.geometry);
    if (options.show) {
        showWindow(*frame_);
    }
}

// Only options that makeFrame reads count here; playerFiles, cardInserted, internalBytes and
// playerPresent have no effect. The old frame is destroyed first, so two frames never share the
// player's channel.
void WindowRig::restart(const RigOptions& options) {
    frame_.reset();
    makeFrame(options);
}

void WindowRig::writePcFile(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = pcRoot_.file(relative);
    std::filesystem::create_directories(path.parent_path());
    testsupport::writeFileText(path.string(), bytes);
}

std::vector<std::string> WindowRig::boxTexts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : boxes)
        texts.push_back(box.text);
    return texts;
}

void showWindow(CMainFrame& frame) {
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        throw std::runtime_error("the window was not exposed");
    // The views' first identify and listings run once the window was painted.
    if (!QTest::qWaitFor([&frame] { return frame.firstWorkDone(); }))
        throw std::runtime_error("the window's first work did not run");
    settle();
}

// Handling one event can post another, such as a layout that asks for a repaint, hence several
// passes.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace windowtest
