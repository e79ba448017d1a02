// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ConversionHandoff.h"

#include "ipc/ConversionMessages.h"
#include "ipc/MessageBus.h"
#include "playerfiles/MessageTexts.h"
#include "shell/CMainFrame.h"
#include "transfers/NameList.h"
#include "views/CPcListView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

// The box for voice files the converter cannot be handed: each named when few, the first
// ones and a count when many.
std::string tooLongPathsText(const std::vector<std::string>& paths) {
    if (paths.size() == 1)
        return "This voice file has a path too long for the converter (511 bytes at most) and is left out: " +
               paths.front();
    return "These " + std::to_string(paths.size()) +
           " voice files have paths too long for the converter (511 bytes at most) and are left out: " +
           transfers::nameList(paths);
}

using playerfiles::MessageIcon;

constexpr int PollMs = 20;
constexpr int SendTimeoutMs = 10000;
constexpr char NotFound[] = "Voice file(s) not found";
constexpr char NoWindow[] = "Can't find Convertor Window";
constexpr char NoAnswer[] = "The converter does not answer";

bool processAlive(std::int64_t pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// A short pause that keeps the window's events handled.
void breathe() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, PollMs);
    QThread::msleep(1);
}

}  // namespace

std::vector<std::string> ConversionHandoff::voiceFiles(const std::vector<std::string>& names) {
    std::vector<std::string> voices;
    for (const std::string& name : names)
        if (CPcListView::IsVoiceFile(QString::fromStdString(name)))
            voices.push_back(name);
    return voices;
}

void ConversionHandoff::run(QWidget* actingWindow) {
    if (frame_.conversionRunning())
        return;  // one handoff at a time
    // One look at the list: the names and the folder handed over are those counted.
    const std::string folder = frame_.pcFolder();
    const std::vector<std::string> voices = voiceFiles(frame_.pcSelectedNames());
    if (voices.empty()) {
        frame_.showMessage(NotFound, "Warning", MessageIcon::Warning);
        return;
    }
    // A path travels with its closing zero in at most 512 bytes.
    // The names are as the file system gives them: the paths go as those bytes.
    std::vector<QByteArray> paths;
    std::vector<std::string> tooLong;
    for (const std::string& name : voices) {
        const QByteArray path = QByteArray::fromStdString(folder + name);
        if (static_cast<std::size_t>(path.size()) + 1 > conversion::MaxPathRecordBytes)
            tooLong.push_back(QFile::decodeName(path).toStdString());
        else
            paths.push_back(path);
    }
    if (!tooLong.empty())
        frame_.showMessage(tooLongPathsText(tooLong), frame_.hub().texts.AppTitle, MessageIcon::Error);
    if (paths.empty())
        return;

    frame_.setCommandEnabled(BarCommand::Convert, false);
    frame_.setConversionRunning(true);
    frame_.CnvCompleted = 0;  // a completion from before this handoff counts for nothing
    qint64 pid = 0;
    const QString program = frame_.seams().converterProgram;
    const bool started = QProcess::startDetached(program, {}, QFileInfo(program).absolutePath(), &pid);
    if (!started || !waitForConverterWindow(pid)) {
        frame_.setConversionRunning(false);
        frame_.showMessage(NoWindow, playerfiles::applicationTitle(), MessageIcon::Information);
        frame_.setCommandEnabled(BarCommand::Convert, true);
        return;
    }
    frame_.setConverterPid(pid);

    // Each send is answered by a converter that works; one that is frozen or gone ends the
    // handoff as its end would, saying which file did not reach it.
    ipc::MessageBus& bus = frame_.bus();
    const QString converter = QString::fromUtf8(conversion::ConverterTitle);
    ipc::BusMessage count;
    count.id = conversion::WM_CNV_COUNT;
    count.lParam = static_cast<std::int64_t>(paths.size());
    bool handedOver = bus.sendMessage(converter, count, SendTimeoutMs, pid).status == ipc::SendStatus::Handled;
    if (!handedOver)
        frame_.showMessage(NoAnswer + std::string(": no voice file was handed over"), playerfiles::applicationTitle(),
                           MessageIcon::Error);
    for (std::size_t i = 0; handedOver && i < paths.size(); ++i) {
        ipc::BusMessage record;
        record.id = conversion::WM_COPYDATA;
        record.wParam = static_cast<std::uint64_t>(actingWindow ? actingWindow->winId() : 0);
        ipc::CopyData data;
        data.tag = conversion::VoiceFileTag;
        data.bytes.assign(paths[i].begin(), paths[i].end());
        data.bytes.push_back(0);
        record.copyData = std::move(data);
        handedOver = bus.sendMessage(converter, record, SendTimeoutMs, pid).status == ipc::SendStatus::Handled;
        if (!handedOver)
            frame_.showMessage(std::string(NoAnswer) + ": " + paths[i].toStdString() + " was not handed over",
                               playerfiles::applicationTitle(), MessageIcon::Error);
    }

    if (handedOver)
        waitForCompletion(pid);
    frame_.setConverterPid(std::nullopt);
    frame_.setConversionRunning(false);
    frame_.refillPcList();
    frame_.setCommandEnabled(BarCommand::Convert, frame_.hub().usbcomm == 0);
}

bool ConversionHandoff::waitForConverterWindow(std::int64_t pid) {
    const QString converter = QString::fromUtf8(conversion::ConverterTitle);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < frame_.seams().converterWindowWaitMs) {
        breathe();
        if (frame_.bus().findWindow(converter, PollMs) == pid)
            return true;
        if (!processAlive(pid))
            return false;  // it ended without a window
    }
    return false;
}

void ConversionHandoff::waitForCompletion(std::int64_t pid) {
    // No time limit: the user converts at leisure. The wait ends with the completion, with
    // the converter's end (killed, crashed, or closed without a word) or with the window's.
    while (frame_.CnvCompleted == 0 && processAlive(pid) && frame_.isVisible())
        breathe();
}
