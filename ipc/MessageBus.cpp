// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipc/MessageBus.h"

#include "ipc/BusListener.h"
#include "ipc/MessageBusFrame.h"
#include "ipc/MessageBusSocket.h"
#include "platform/UniqueFd.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <unistd.h>

namespace ipc {

using platform::UniqueFd;

namespace {

using busframe::Frame;
using busframe::FrameReader;
using busframe::Kind;

// Request id 0 is the handshake's; sends count from 1.
constexpr std::uint32_t HandshakeRequestId = 0;
// Connections one sending program may hold at once; it needs one per receiver it talks to.
constexpr std::ptrdiff_t MaxConnectionsPerPeer = 8;
// Time a sender has for its greeting, and for the rest of a frame once it began one.
constexpr int StallLimitMs = 5000;

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

void writeFrame(QLocalSocket& socket, const std::vector<std::uint8_t>& bytes) {
    socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    socket.flush();
}

// Takes a socket out of service: no more signals to the bus, closed at once, deleted once
// control is back in an event loop (it may be the sender of the signal being handled).
void retire(QPointer<QLocalSocket>& socket, QObject* owner) {
    if (!socket)
        return;
    QObject::disconnect(socket, nullptr, owner, nullptr);
    socket->abort();
    socket->deleteLater();
    socket = nullptr;
}

// One connection this program opened to a receiver.
struct Outbound {
    QString title;
    QPointer<QLocalSocket> socket;
    FrameReader reader;
    std::int64_t serverPid = 0;
    bool connected = false;
    bool welcomed = false;
    bool closed = false;
    // Requests waiting for their reply, with the result once it came. A reply whose id is
    // not here belongs to a send that timed out and is dropped.
    std::map<std::uint32_t, std::optional<std::int64_t>> replies;
    // The nested loops waiting on this connection; each event of it wakes them all, and
    // each checks whether what it waits for has come.
    std::vector<QEventLoop*> waiting;

    void wake() const {
        for (QEventLoop* loop : waiting)
            loop->quit();
    }
    // Still connected; a receiver that ended since the last send is noticed here, so that
    // a program now holding the title gets a fresh connection.
    bool usable() const {
        return !closed && socket && socket->state() == QLocalSocket::ConnectedState &&
               !bussocket::peerHungUp(socket->socketDescriptor());
    }
};

// One connection a sender opened to this program.
struct Inbound {
    QPointer<QLocalSocket> socket;
    FrameReader reader;
    QTimer* stall = nullptr;  // owned by the socket
    bool greeted = false;
    BusPeer peer;
};

struct Incoming {
    std::weak_ptr<Inbound> from;
    std::uint32_t requestId = 0;
    BusMessage message;
};

// Runs nested event loops that leave user input alone until `done()` holds or the
// deadline passes; false on time-out. This program's own server keeps answering meanwhile.
bool waitOn(Outbound& link, const std::function<bool()>& done, const QDeadlineTimer& deadline) {
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer expiry;
        expiry.setSingleShot(true);
        QObject::connect(&expiry, &QTimer::timeout, &loop, &QEventLoop::quit);
        expiry.start(std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)));
        link.waiting.push_back(&loop);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        link.waiting.erase(std::find(link.waiting.begin(), link.waiting.end(), &loop));
    }
    return true;
}

SendStatus statusOfConnectError(QLocalSocket::LocalSocketError error) {
    switch (error) {
    case QLocalSocket::SocketTimeoutError: return SendStatus::TimedOut;  // a listener that accepts nobody: frozen
    case QLocalSocket::SocketAccessError: return SendStatus::Refused;
    default: return SendStatus::NoReceiver;
    }
}

}  // namespace

struct MessageBus::Impl {
    explicit Impl(MessageBus* bus) : owner(bus) {}

    MessageBus* owner;
    QString title;
    Handler handler;
    QPointer<BusListener> server;
    std::map<QLocalSocket*, std::shared_ptr<Inbound>> inbound;
    std::deque<Incoming> incoming;
    std::map<QString, std::shared_ptr<Outbound>> outbound;
    std::uint32_t lastRequestId = HandshakeRequestId;

    std::uint32_t nextRequestId() {
        if (++lastRequestId == HandshakeRequestId)
            ++lastRequestId;
        return lastRequestId;
    }

    // --- receiving ---

    void accept(int descriptor) {
        UniqueFd fd(descriptor);
        const std::optional<bussocket::Credentials> cred = bussocket::peerCredentials(fd.get());
        if (!cred || cred->uid != ::getuid())
            return;  // a program of another user
        const auto fromSamePeer = std::count_if(inbound.begin(), inbound.end(),
                                                [&](const auto& entry) { return entry.second->peer.pid == cred->pid; });
        if (fromSamePeer >= MaxConnectionsPerPeer)
            return;  // one program cannot take every descriptor of this one
        auto* socket = new QLocalSocket(owner);
        if (!socket->setSocketDescriptor(fd.get())) {
            delete socket;
            return;
        }
        static_cast<void>(fd.release());  // the socket owns it now
        auto in = std::make_shared<Inbound>();
        in->socket = socket;
        in->peer.pid = cred->pid;
        // A sender that does not finish its greeting, or a frame it began, in time is cut off.
        in->stall = new QTimer(socket);
        in->stall->setSingleShot(true);
        in->stall->setInterval(StallLimitMs);
        inbound[socket] = in;
        std::weak_ptr<Inbound> weak = in;
        QObject::connect(in->stall, &QTimer::timeout, owner, [this, weak] {
            if (auto alive = weak.lock())
                dropInbound(alive);
        });
        QObject::connect(socket, &QLocalSocket::readyRead, owner, [this, weak] {
            if (auto alive = weak.lock())
                readInbound(alive);
        });
        QObject::connect(socket, &QLocalSocket::disconnected, owner, [this, weak] {
            if (auto alive = weak.lock())
                dropInbound(alive);
        });
        QObject::connect(socket, &QLocalSocket::errorOccurred, owner, [this, weak] {
            if (auto alive = weak.lock();
                alive && alive->socket && alive->socket->state() != QLocalSocket::ConnectedState)
                dropInbound(alive);
        });
        in->stall->start();
        readInbound(in);
    }

    void readInbound(const std::shared_ptr<Inbound>& in) {
        if (!in->socket || in->socket->bytesAvailable() <= 0)
            return;
        const QByteArray data = in->socket->readAll();
        in->reader.append(data.constData(), static_cast<std::size_t>(data.size()));
        Frame frame;
        for (;;) {
            const FrameReader::Result result = in->reader.next(frame);
            if (result == FrameReader::Result::NeedMore) {
                if (in->greeted && !in->reader.holdsPart())
                    in->stall->stop();
                else if (!in->stall->isActive())
                    in->stall->start();  // the clock runs from the first byte, not the last
                return;
            }
            if (result == FrameReader::Result::Malformed) {
                dropInbound(in);
                return;
            }
            if (!in->greeted) {
                // The first frame says which title the sender wants: it must be ours.
                if (frame.kind != Kind::Hello || QString::fromStdString(frame.title) != title) {
                    dropInbound(in);
                    return;
                }
                in->greeted = true;
                in->peer.title = QString::fromStdString(frame.senderTitle);
                Frame welcome;
                welcome.kind = Kind::Welcome;
                welcome.requestId = frame.requestId;
                welcome.title = utf8(title);
                if (const auto bytes = busframe::encode(welcome))
                    writeFrame(*in->socket, *bytes);
                continue;
            }
            if (frame.kind != Kind::Request) {
                dropInbound(in);
                return;
            }
            // Handled from the event loop, not inside this signal: a handler that sends
            // and waits must still see the next frames of this connection.
            incoming.push_back({in, frame.requestId, std::move(frame.message)});
            QMetaObject::invokeMethod(
                owner, [this] { handleNextIncoming(); }, Qt::QueuedConnection);
        }
    }

    // By value: the caller's pointer may be the very entry erased here.
    void dropInbound(std::shared_ptr<Inbound> in) {  // NOLINT(performance-unnecessary-value-param)
        if (in->socket)
            inbound.erase(in->socket.data());
        retire(in->socket, owner);
    }

    void handleNextIncoming() {
        if (incoming.empty())
            return;
        Incoming item = std::move(incoming.front());
        incoming.pop_front();
        const std::shared_ptr<Inbound> from = item.from.lock();
        const BusPeer peer = from ? from->peer : BusPeer{};
        const Handler run = handler;  // a handler may unregister the window while it runs
        const std::int64_t result = run ? run(item.message, peer) : 0;
        const std::shared_ptr<Inbound> stillThere = item.from.lock();
        if (!stillThere || !stillThere->socket)
            return;
        Frame reply;
        reply.kind = Kind::Reply;
        reply.requestId = item.requestId;
        reply.result = result;
        if (const auto bytes = busframe::encode(reply))
            writeFrame(*stillThere->socket, *bytes);
    }

    // --- sending ---

    // A connection to the program holding `target` that has confirmed the title: the one
    // kept from before while it lasts, else a new one. Nothing, with the reason in
    // `failure`, when no such program answers in time or it is not this user's.
    std::shared_ptr<Outbound> linkTo(const QString& target, const QDeadlineTimer& deadline, SendStatus& failure) {
        if (auto kept = outbound.find(target); kept != outbound.end()) {
            if (kept->second->usable())
                return kept->second;
            closeOutbound(kept->second);
        }
        auto link = std::make_shared<Outbound>();
        link->title = target;
        link->socket = new QLocalSocket(owner);
        std::weak_ptr<Outbound> weak = link;
        QObject::connect(link->socket, &QLocalSocket::connected, owner, [weak] {
            if (auto alive = weak.lock()) {
                alive->connected = true;
                alive->wake();
            }
        });
        QObject::connect(link->socket, &QLocalSocket::errorOccurred, owner, [this, weak] {
            auto alive = weak.lock();
            if (!alive)
                return;
            // A failed connect is told apart by its error below; a failure later ends the link.
            if (alive->connected && alive->socket && alive->socket->state() != QLocalSocket::ConnectedState) {
                readOutbound(alive);
                closeOutbound(alive);
            }
            alive->wake();
        });
        QObject::connect(link->socket, &QLocalSocket::readyRead, owner, [this, weak] {
            if (auto alive = weak.lock())
                readOutbound(alive);
        });
        QObject::connect(link->socket, &QLocalSocket::disconnected, owner, [this, weak] {
            if (auto alive = weak.lock()) {
                readOutbound(alive);  // a reply may have come with the end
                closeOutbound(alive);
            }
        });
        link->socket->connectToServer(bussocket::socketPath(target));

        auto fail = [&](SendStatus status) {
            failure = status;
            closeOutbound(link);
            return nullptr;
        };
        const bool settled = waitOn(
            *link, [&] { return !link->socket || link->socket->state() != QLocalSocket::ConnectingState; }, deadline);
        if (!settled)
            return fail(SendStatus::TimedOut);
        if (!link->socket)
            return fail(SendStatus::ReceiverGone);
        if (link->socket->state() != QLocalSocket::ConnectedState)
            return fail(statusOfConnectError(link->socket->error()));

        // The server of the title must be a program of this user.
        const std::optional<bussocket::Credentials> cred = bussocket::peerCredentials(link->socket->socketDescriptor());
        if (!cred || cred->uid != ::getuid())
            return fail(SendStatus::Refused);
        link->serverPid = cred->pid;

        Frame hello;
        hello.kind = Kind::Hello;
        hello.requestId = HandshakeRequestId;
        hello.title = utf8(target);
        hello.senderTitle = utf8(title);
        const auto bytes = busframe::encode(hello);
        if (!bytes)
            return fail(SendStatus::NoReceiver);  // no title that long can be registered
        writeFrame(*link->socket, *bytes);
        if (!waitOn(
                *link, [&] { return link->welcomed || link->closed; }, deadline))
            return fail(SendStatus::TimedOut);
        if (!link->welcomed)
            return fail(SendStatus::NoReceiver);  // the program at that socket holds another title
        outbound[target] = link;
        return link;
    }

    void readOutbound(const std::shared_ptr<Outbound>& link) {
        if (!link->socket || link->socket->bytesAvailable() <= 0)
            return;  // (a socket closing under us warns when read empty)
        const QByteArray data = link->socket->readAll();
        link->reader.append(data.constData(), static_cast<std::size_t>(data.size()));
        Frame frame;
        for (;;) {
            const FrameReader::Result result = link->reader.next(frame);
            if (result == FrameReader::Result::NeedMore)
                return;
            bool sound = result == FrameReader::Result::Ready;
            if (sound && !link->welcomed) {
                sound = frame.kind == Kind::Welcome && QString::fromStdString(frame.title) == link->title;
                link->welcomed = sound;
            } else if (sound) {
                sound = frame.kind == Kind::Reply;
                if (auto waiting = link->replies.find(frame.requestId); sound && waiting != link->replies.end())
                    waiting->second = frame.result;
            }
            if (!sound) {
                closeOutbound(link);
                return;
            }
            link->wake();
        }
    }

    // By value: the caller's pointer may be the very entry erased here.
    void closeOutbound(std::shared_ptr<Outbound> link) {  // NOLINT(performance-unnecessary-value-param)
        link->closed = true;
        if (auto kept = outbound.find(link->title); kept != outbound.end() && kept->second == link)
            outbound.erase(kept);
        retire(link->socket, owner);
        link->wake();
    }
};

MessageBus::MessageBus(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>(this)) {}

MessageBus::~MessageBus() {
    unregisterWindow();
    const auto links = impl_->outbound;
    for (const auto& [target, link] : links)
        impl_->closeOutbound(link);
}

Registration MessageBus::registerWindow(const QString& title, Handler handler) {
    using Status = Registration::Status;
    unregisterWindow();
    if (title.isEmpty() || static_cast<std::size_t>(title.toUtf8().size()) > busframe::MaxTitleBytes)
        return {Status::BadTitle, QStringLiteral("the title is empty or too long")};
    QString problem;
    if (!bussocket::preparePrivateFolder(socketFolder(), &problem))
        return {Status::FolderUnusable, problem};
    const QString path = bussocket::socketPath(title);
    switch (bussocket::probeSocket(path)) {
    case bussocket::Probe::Live: return {Status::TitleHeld, QStringLiteral("another program holds the title")};
    case bussocket::Probe::NotSocket:
        return {Status::SocketUnusable, path + QStringLiteral(" is there and is no socket")};
    case bussocket::Probe::Stale:
        QLocalServer::removeServer(path);  // left by a program that ended without removing it
        break;
    case bussocket::Probe::Absent: break;
    }
    auto* server = new BusListener(this);
    if (!server->listen(path)) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        delete server;
        return {Status::SocketUnusable, path + QStringLiteral(" cannot be listened at: ") + why};
    }
    connect(server, &BusListener::accepted, this, [this](int descriptor) { impl_->accept(descriptor); });
    impl_->server = server;
    impl_->title = title;
    impl_->handler = std::move(handler);
    return {};
}

void MessageBus::unregisterWindow() {
    if (impl_->server) {
        disconnect(impl_->server, nullptr, this, nullptr);
        impl_->server->close();  // removes the socket file
        impl_->server->deleteLater();
        impl_->server = nullptr;
    }
    const auto connections = impl_->inbound;
    for (const auto& [socket, in] : connections)
        impl_->dropInbound(in);
    impl_->incoming.clear();
    impl_->handler = nullptr;
    impl_->title.clear();
}

std::optional<std::int64_t> MessageBus::findWindow(const QString& title, int timeoutMs) const {
    SendStatus failure = SendStatus::NoReceiver;
    const auto link = impl_->linkTo(title, QDeadlineTimer(std::max(timeoutMs, 0)), failure);
    if (!link)
        return std::nullopt;
    return link->serverPid;
}

SendResult MessageBus::sendMessage(const QString& title, const BusMessage& message, int timeoutMs,
                                   std::optional<std::int64_t> pid) {
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    Frame request;
    request.kind = Kind::Request;
    request.requestId = impl_->nextRequestId();
    request.message = message;
    const auto bytes = busframe::encode(request);
    if (!bytes)
        return {SendStatus::Refused, 0};  // larger than the bus carries
    SendStatus failure = SendStatus::NoReceiver;
    const std::shared_ptr<Outbound> link = impl_->linkTo(title, deadline, failure);
    if (!link)
        return {failure, 0};
    if (pid && *pid != link->serverPid)
        return {SendStatus::Refused, 0};  // the title is held by another process

    // From here on only `link` is used: a handler run while waiting may even end this bus.
    const std::uint32_t id = request.requestId;
    link->replies[id] = std::nullopt;
    writeFrame(*link->socket, *bytes);
    waitOn(
        *link, [&] { return link->replies[id].has_value() || link->closed; }, deadline);
    const std::optional<std::int64_t> reply = link->replies[id];
    link->replies.erase(id);
    if (reply)
        return {SendStatus::Handled, *reply};
    return {link->closed ? SendStatus::ReceiverGone : SendStatus::TimedOut, 0};
}

QString MessageBus::socketFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QFile::decodeName(runtime) + QStringLiteral("/playerdesk-bus");
    return QStringLiteral("/tmp/playerdesk-bus-") + QString::number(::getuid());
}

}  // namespace ipc
