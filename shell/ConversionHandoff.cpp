// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ConversionHandoff.h"

#include "ipc/ConversionMessages.h"
#include "shell/DesktopTexts.h"
#include "views/CPcListView.h"

#include <QFile>

namespace {

using playerfiles::MessageIcon;

constexpr int LookEveryMs = 20;  // how often the converter's window is looked for

QString converterTitle() { return QString::fromUtf8(conversion::ConverterTitle); }

}  // namespace

QString ConversionHandoff::tooLongPathsText(const std::vector<std::string>& paths) {
    // Each named when few, the first ones and a count when many.
    if (paths.size() == 1)
        return tr("This voice file has a path too long for the converter (511 bytes at most) and is left out: %1")
            .arg(QString::fromStdString(paths.front()));
    return tr("These %1 voice files have paths too long for the converter (511 bytes at most) and are left out: %2")
        .arg(paths.size())
        .arg(nameListText(paths));
}

ConversionHandoff::ConversionHandoff(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    windowLook_.setInterval(LookEveryMs);
    connect(&windowLook_, &QTimer::timeout, this, &ConversionHandoff::lookForConverterWindow);
}

ConversionHandoff::~ConversionHandoff() = default;

std::vector<std::string> ConversionHandoff::voiceFiles(const std::vector<std::string>& names) {
    std::vector<std::string> voices;
    for (const std::string& name : names)
        if (CPcListView::IsVoiceFile(QString::fromStdString(name)))
            voices.push_back(name);
    return voices;
}

bool ConversionHandoff::start(const std::string& folder, const std::vector<std::string>& names, QWidget* actingWindow) {
    if (running())
        return false;  // one handoff at a time
    // One look at the list: the names and the folder handed over are those counted.
    const std::vector<std::string> voices = voiceFiles(names);
    if (voices.empty()) {
        //: English in every language, as the window has always said it (so is its caption).
        services_.showBox(actingWindow, tr("Voice file(s) not found").toStdString(), tr("Warning").toStdString(),
                          MessageIcon::None);
        return false;
    }
    // A path travels with its closing zero in at most 512 bytes, as the bytes the file
    // system gives.
    paths_.clear();
    std::vector<std::string> tooLong;
    for (const std::string& name : voices) {
        const QByteArray path = QByteArray::fromStdString(folder + name);
        if (static_cast<std::size_t>(path.size()) + 1 > conversion::MaxPathRecordBytes)
            tooLong.push_back(QFile::decodeName(path).toStdString());
        else
            paths_.push_back(path);
    }
    if (!tooLong.empty())
        services_.showBox(actingWindow, tooLongPathsText(tooLong).toStdString(), services_.appTitle,
                          MessageIcon::Error);
    if (paths_.empty())
        return false;

    actingWindow_ = actingWindow;
    stage_ = Stage::Starting;
    CnvCompleted = 0;
    const std::optional<std::int64_t> pid = services_.startConverter();
    if (!pid) {
        // Said from the event loop, as a converter that shows no window is.
        QTimer::singleShot(0, this, [this] { fail(Failure::NoConverterWindow); });
        return true;
    }
    converterPid_ = *pid;
    converterEnd_ = std::make_unique<ProcessEndWatch>(converterPid_);
    connect(converterEnd_.get(), &ProcessEndWatch::ended, this, [this] {
        if (stage_ == Stage::Starting)
            fail(Failure::NoConverterWindow);  // it ended without a window
        else if (stage_ == Stage::Waiting)
            finish();  // killed, crashed, or closed without a word
    });
    windowWait_.start();
    windowLook_.start();
    return true;
}

void ConversionHandoff::lookForConverterWindow() {
    if (stage_ != Stage::Starting)
        return;
    if (services_.bus->findWindow(converterTitle(), LookEveryMs) == converterPid_) {
        windowLook_.stop();
        deliver();
    } else if (windowWait_.elapsed() >= services_.windowWaitMs) {
        fail(Failure::NoConverterWindow);
    }
}

bool ConversionHandoff::send(const ipc::BusMessage& message) {
    return services_.bus->sendMessage(converterTitle(), message, services_.sendTimeoutMs, converterPid_).status ==
           ipc::SendStatus::Handled;
}

void ConversionHandoff::deliver() {
    // Each send is answered by a converter that works; one that is frozen or gone ends the
    // handoff, saying which file did not reach it. A send handles the bus's own messages
    // while it waits: the converter's end is looked at once the sends are over.
    stage_ = Stage::Delivering;
    const std::vector<QByteArray> paths = paths_;
    ipc::BusMessage count;
    count.id = conversion::WM_CNV_COUNT;
    count.lParam = static_cast<std::int64_t>(paths.size());
    if (!send(count)) {
        services_.showBox(actingWindow_,
                          tr("The converter does not answer: no voice file was handed over").toStdString(),
                          services_.appTitle, MessageIcon::Error);
        fail(Failure::NotAnswering);
        return;
    }
    for (const QByteArray& path : paths) {
        ipc::BusMessage record;
        record.id = conversion::WM_COPYDATA;
        record.wParam = static_cast<std::uint64_t>(actingWindow_ ? actingWindow_->winId() : 0);
        ipc::CopyData data;
        data.tag = conversion::VoiceFileTag;
        data.bytes.assign(path.begin(), path.end());
        data.bytes.push_back(0);
        record.copyData = std::move(data);
        if (!send(record)) {
            services_.showBox(
                actingWindow_,
                tr("The converter does not answer: %1 was not handed over").arg(QFile::decodeName(path)).toStdString(),
                services_.appTitle, MessageIcon::Error);
            fail(Failure::NotAnswering);
            return;
        }
    }
    // A completion that came before this point is forgotten; the converter's end still
    // finishes the wait.
    CnvCompleted = 0;
    stage_ = Stage::Waiting;
    emit handedOver();
    if (converterEnd_ && !converterEnd_->alive())
        finish();
}

void ConversionHandoff::OnCompleted(std::int64_t senderPid) {
    if (stage_ == Stage::Idle || senderPid != converterPid_)
        return;
    CnvCompleted = 1;
    if (stage_ == Stage::Waiting)
        finish();
}

void ConversionHandoff::finish() {
    reset();
    emit converterFinished();
}

void ConversionHandoff::fail(Failure failure) {
    const bool noWindow = failure == Failure::NoConverterWindow;
    reset();
    if (noWindow)
        //: English in every language, as the window has always said it.
        services_.showBox(actingWindow_, tr("Can't find Convertor Window").toStdString(), services_.appTitle,
                          MessageIcon::None);
    emit failed(failure);
}

void ConversionHandoff::reset() {
    windowLook_.stop();
    converterEnd_.reset();
    converterPid_ = 0;
    stage_ = Stage::Idle;
    paths_.clear();
}
