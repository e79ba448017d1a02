// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipc/SingleInstance.h"

#include "ipc/MessageBusSocket.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>

#include <unistd.h>

namespace bussocket = ipc::bussocket;

namespace {

constexpr int ConnectTimeoutMs = 500;
// "raise", then a space and the activation token when there is one, then a newline.
constexpr char ComeForward[] = "raise";
constexpr int LongestToken = 512;
constexpr int LongestRequest = LongestToken + 16;

// A folder of our own in $XDG_RUNTIME_DIR (private to the user), else under /tmp.
QString runtimeFolder() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/playerdesk");
    return QStringLiteral("/tmp/PlayerDesk-%1").arg(::getuid());
}

bool ofThisUser(qintptr descriptor) {
    const std::optional<bussocket::Credentials> peer = bussocket::peerCredentials(descriptor);
    return peer && peer->uid == ::getuid();
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), folder_(runtimeFolder()), path_(folder_ + '/' + name) {}

SingleInstance::Claim SingleInstance::claim() {
    // Made 0700 when missing; an existing one must be a real folder of this user.
    QString why;
    if (!bussocket::preparePrivateFolder(folder_, &why)) {
        problem_ = why + QStringLiteral("; running without the one-program-per-user guard");
        return Claim::Unguarded;
    }
    QLocalSocket probe;
    probe.connectToServer(path_);
    if (probe.waitForConnected(ConnectTimeoutMs)) {
        if (ofThisUser(probe.socketDescriptor())) {
            QByteArray request(ComeForward);
            const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
            if (plausibleToken(token))
                request += ' ' + token;
            probe.write(request + '\n');
            probe.waitForBytesWritten(ConnectTimeoutMs);
            probe.disconnectFromServer();
            return Claim::Forwarded;
        }
        // A listener of another user in our own folder: it is told nothing, and its socket
        // file is replaced by ours below.
        probe.abort();
    }
    listen();
    return server_ ? Claim::First : Claim::Unguarded;
}

bool SingleInstance::plausibleToken(const QByteArray& token) {
    // Compositors make tokens of letters, digits and a few marks; nothing else is passed on.
    if (token.isEmpty() || token.size() > LongestToken)
        return false;
    return std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':' || c == '+' || c == '/' || c == '=';
    });
}

void SingleInstance::listen() {
    // A socket file left by a program that was killed, or planted by someone else, is
    // taken over: the folder is ours, so is what is in it.
    QLocalServer::removeServer(path_);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path_)) {
        problem_ = QStringLiteral("cannot listen at %1: %2; running without the one-program-per-user guard")
                       .arg(path_, server->errorString());
        delete server;
        return;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            if (!ofThisUser(peer->socketDescriptor())) {
                peer->abort();  // only a PlayerDesk of this user may call this one forward
                peer->deleteLater();
                continue;
            }
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // One line: "raise" and maybe a token; anything longer is not a request.
                if (!peer->canReadLine()) {
                    if (peer->bytesAvailable() > LongestRequest)
                        peer->abort();
                    return;
                }
                const QList<QByteArray> words = peer->readLine(LongestRequest).trimmed().split(' ');
                if (words.value(0) != ComeForward)
                    return;
                const QByteArray token = words.value(1);
                emit activationRequested(plausibleToken(token) ? QString::fromLatin1(token) : QString());
            });
        }
    });
}
