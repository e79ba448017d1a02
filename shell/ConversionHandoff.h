// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PlayerDesk's side of the voice conversion: the selected voice files of the PC file list
// go to a converter started for them. It counts them ("Voice file(s) not found" when there
// is none), starts SoundShift, waits up to ten seconds for that converter's window, hands
// it the count and one copy-data record per file, and waits for its completion.
//
// Given only what it uses: the message bus, a way to show a box, the converter's starter
// and its two time-outs. It runs from the window's event loop (a timer looks for the
// converter's window; the bus's completion message and the process's end finish the
// wait) and says how it goes by signals; the main frame holds whether a conversion runs
// and refills the PC file list. Only the converter process started here is talked to and
// listened to; a wait for completion also ends when that converter ends.

#include "desktop/ProcessEndWatch.h"
#include "ipc/MessageBus.h"
#include "playerfiles/FrameServices.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ConversionHandoff : public QObject {
    Q_OBJECT
public:
    struct Services {
        ipc::MessageBus* bus = nullptr;
        // Shows a message box owned by `owner`.
        std::function<void(QWidget* owner, const std::string& text, const std::string& caption,
                           playerfiles::MessageIcon icon)>
            showBox;
        // Starts the converter; its process id, none when it could not be started.
        std::function<std::optional<std::int64_t>()> startConverter;
        int windowWaitMs = 10000;   // how long the converter's window may take to appear
        int sendTimeoutMs = 10000;  // how long the converter may take to answer a message
        std::string appTitle;       // the caption of the boxes that name the application
    };

    enum class Failure {
        NoConverterWindow,  // the converter could not be started or showed no window in time
        NotAnswering,       // it stopped answering before every voice file was handed over
    };
    Q_ENUM(Failure)

    explicit ConversionHandoff(Services services, QObject* parent = nullptr);
    ~ConversionHandoff() override;

    // Starts a handoff of the voice files among `names` (in the order given) of `folder` (a
    // path that ends with "/"), on behalf of `actingWindow`: it owns the boxes, and its
    // handle travels with every copy-data record. False when nothing was started (no voice
    // file, every path too long, or a handoff runs already); the boxes have said why.
    bool start(const std::string& folder, const std::vector<std::string>& names, QWidget* actingWindow);
    bool running() const { return stage_ != Stage::Idle; }

    // The bus's WM_CNV_COMPLETED, from the process `senderPid`: sets CnvCompleted when it
    // comes from the converter this handoff waits for.
    void OnCompleted(std::int64_t senderPid);
    int CnvCompleted = 0;

    // The voice files of a selection, by the PC file list's test.
    static std::vector<std::string> voiceFiles(const std::vector<std::string>& names);

signals:
    // Every voice file reached the converter; the wait for its completion begins.
    void handedOver();
    // The converter said it has finished, or it ended.
    void converterFinished();
    void failed(ConversionHandoff::Failure failure);

private:
    // The box for voice files the converter cannot be handed.
    static QString tooLongPathsText(const std::vector<std::string>& paths);
    enum class Stage { Idle, Starting, Delivering, Waiting };
    void lookForConverterWindow();
    void deliver();
    bool send(const ipc::BusMessage& message);
    void finish();
    void fail(Failure failure);
    void reset();

    Services services_;
    Stage stage_ = Stage::Idle;
    std::vector<QByteArray> paths_;
    QPointer<QWidget> actingWindow_;
    std::int64_t converterPid_ = 0;
    std::unique_ptr<ProcessEndWatch> converterEnd_;
    QTimer windowLook_;
    QElapsedTimer windowWait_;
};
