// SPDX-License-Identifier: GPL-3.0-or-later
// bus_test_peer --title TITLE --log FILE [--stall-ms MS]: a program on the window-message
// bus for the bus tests. It registers TITLE and answers the messages of BusTestMessages.h;
// any other message it answers with 0, or, with --stall-ms, holds for MS milliseconds and
// then ends without an answer.

#include "BusTestMessages.h"

#include "ipc/MessageBus.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using ipc::BusMessage;
using ipc::BusPeer;
using ipc::MessageBus;
using ipc::SendStatus;

namespace {

// The log of handled messages, written unbuffered so that a test sees each line as soon
// as the handler that wrote it returns.
class PeerLog {
public:
    explicit PeerLog(const QString& path)
        : fd_(::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {}
    ~PeerLog() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PeerLog(const PeerLog&) = delete;
    PeerLog& operator=(const PeerLog&) = delete;

    void handled(const BusMessage& m) const {
        const std::string line = "handled " + std::to_string(m.id) + " " + std::to_string(m.lParam) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(fd_, line.data(), line.size());
    }

private:
    int fd_;
};

class Peer {
public:
    Peer(MessageBus& bus, const PeerLog& log, int stallMs) : bus_(bus), log_(log), stallMs_(stallMs) {}

    std::int64_t handle(const BusMessage& m, const BusPeer& from) {
        ++handled_;
        const std::int64_t result = answer(m, from);
        log_.handled(m);
        return result;
    }

private:
    std::int64_t answer(const BusMessage& m, const BusPeer& from) {
        switch (m.id) {
        case bustest::Count: return handled_;
        case bustest::Sleep: QThread::msleep(static_cast<unsigned long>(m.lParam)); return m.lParam;
        case bustest::CallBack: return sendItems(from.title, m.lParam);
        case bustest::Burst:
            QTimer::singleShot(0, &bus_, [this, to = from.title, n = m.lParam] { burst(to, n); });
            return 0;
        case bustest::Die: ::_exit(0);
        case ipc::WmCopyData: {
            if (!m.copyData)
                return -1;
            const bool echoed =
                bus_.sendMessage(from.title, m, bustest::PeerSendTimeoutMs).status == SendStatus::Handled;
            return echoed ? static_cast<std::int64_t>(m.copyData->bytes.size()) : -1;
        }
        default:
            if (stallMs_ > 0) {
                // A receiver that stops answering: it holds the message past any sender's
                // time-out and then ends.
                QThread::msleep(static_cast<unsigned long>(stallMs_));
                ::_exit(0);
            }
            return 0;
        }
    }

    std::int64_t sendItems(const QString& to, std::int64_t count) {
        std::int64_t sum = 0;
        for (std::int64_t i = 1; i <= count; ++i) {
            BusMessage item;
            item.id = bustest::Item;
            item.lParam = i;
            const ipc::SendResult r = bus_.sendMessage(to, item, bustest::PeerSendTimeoutMs);
            if (!r)
                return -1;
            sum += r.result;
        }
        return sum;
    }

    void burst(const QString& to, std::int64_t count) {
        std::int64_t handled = 0;
        for (std::int64_t i = 1; i <= count; ++i) {
            BusMessage item;
            item.id = bustest::Item;
            item.lParam = i;
            if (bus_.sendMessage(to, item, bustest::PeerSendTimeoutMs))
                ++handled;
        }
        BusMessage done;
        done.id = bustest::Done;
        done.lParam = handled;
        bus_.sendMessage(to, done, bustest::PeerSendTimeoutMs);
    }

    MessageBus& bus_;
    const PeerLog& log_;
    int stallMs_;
    std::int64_t handled_ = 0;
};

QString argumentAfter(const QStringList& args, const QString& option) {
    const qsizetype at = args.indexOf(option);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString title = argumentAfter(args, QStringLiteral("--title"));
    const PeerLog log(argumentAfter(args, QStringLiteral("--log")));

    MessageBus bus;
    Peer peer(bus, log, argumentAfter(args, QStringLiteral("--stall-ms")).toInt());
    if (!bus.registerWindow(title,
                            [&peer](const BusMessage& m, const BusPeer& from) { return peer.handle(m, from); })) {
        std::puts(bustest::NotRegisteredLine);
        return 2;
    }
    std::puts(bustest::ReadyLine);
    std::fflush(stdout);
    return QCoreApplication::exec();
}
