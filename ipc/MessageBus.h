// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window-message bus between PlayerDesk and SoundShift. A program registers under its
// exact window title; another finds it by that title and sends it a message (an id with
// two parameters, or a copy-data record with its tag and bytes). The send blocks until the
// receiver has handled the message and returns the receiver's result; meanwhile the
// sender keeps handling messages sent to it, so two programs sending to each other at once
// do not deadlock. Every send has a time-out and fails at once when the receiver goes.
//
// Each program listens on a local socket of its own in a folder private to the user
// (mode 0700); a peer of another user is refused. Built on Qt Core and Network only.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ipc {

// WM_COPYDATA's record: a tag and the bytes.
struct CopyData {
    std::uint32_t tag = 0;
    std::vector<std::uint8_t> bytes;
};

struct BusMessage {
    std::uint32_t id = 0;  // the window message number (WM_COPYDATA = 0x004A)
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::optional<CopyData> copyData;  // with WM_COPYDATA
};

// Who sent a message: its window title and process id.
struct BusPeer {
    QString title;
    std::int64_t pid = 0;
};

// Handled: the receiver's handler has returned its result. NoReceiver: no program holds
// the title. TimedOut: no answer within the time-out (a frozen receiver). ReceiverGone:
// the receiver ended or closed the connection before answering. Refused: the program
// holding the title is another user's or not the process named, or the message is larger
// than the bus carries.
enum class SendStatus { Handled, NoReceiver, TimedOut, ReceiverGone, Refused };

struct SendResult {
    SendStatus status = SendStatus::NoReceiver;
    std::int64_t result = 0;  // the receiver's answer when Handled
    explicit operator bool() const { return status == SendStatus::Handled; }
};

// How registering a title went. TitleHeld: a live program of this user holds it.
// FolderUnusable: the bus folder is not a private folder of this user. SocketUnusable: the
// socket cannot be made (a file that is no socket at its path, or a system error).
// `problem` says why in words, naming a folder's owner.
struct Registration {
    enum class Status { Registered, BadTitle, TitleHeld, FolderUnusable, SocketUnusable };
    Status status = Status::Registered;
    QString problem;
    explicit operator bool() const { return status == Status::Registered; }
};

constexpr std::uint32_t WmCopyData = 0x004A;
constexpr std::uint32_t WmUser = 0x0400;

class MessageBus : public QObject {
    Q_OBJECT
public:
    // The receiver's handler: the message and who sent it; its return value is the result.
    using Handler = std::function<std::int64_t(const BusMessage&, const BusPeer&)>;

    explicit MessageBus(QObject* parent = nullptr);
    ~MessageBus() override;

    // Listens under `title`. False when a live program of this user holds the title already
    // (or the socket cannot be made); a socket left by a dead program is taken over.
    Registration registerWindow(const QString& title, Handler handler);
    void unregisterWindow();

    // The process that holds `title`, when one answers.
    std::optional<std::int64_t> findWindow(const QString& title, int timeoutMs = 1000) const;

    // Sends to the program registered under `title` (and, with `pid`, only when that is
    // its process id). Blocks until handled, the time-out, or the receiver's end, handling
    // this program's own incoming messages meanwhile (user input is not handled).
    SendResult sendMessage(const QString& title, const BusMessage& message, int timeoutMs = 10000,
                           std::optional<std::int64_t> pid = std::nullopt);

    // The folder of the sockets: $XDG_RUNTIME_DIR/playerdesk-bus, else /tmp/playerdesk-bus-<uid>.
    static QString socketFolder();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ipc
