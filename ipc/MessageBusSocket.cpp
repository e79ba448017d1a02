// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipc/MessageBusSocket.h"

#include "ipc/MessageBus.h"
#include "platform/UniqueFd.h"
#include "platform/UserName.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace ipc::bussocket {

using platform::UniqueFd;

namespace {

// Answers the questions about the file system and the kernel that the bus's local sockets raise:
// whether the folder is private to this user, which path a title maps to, whether a socket file
// still has a listener, and who is at the other end of a connection. The functions keep no state
// between calls and report failure through their return values.
constexpr mode_t PrivateFolderMode = 0700;
constexpr mode_t OthersBits = 0077;
// Hex digits of the title's hash in a socket name: 128 bits, far from any collision, and
// the handshake confirms the title anyway.
constexpr int SocketNameHexDigits = 32;

}  // namespace

bool preparePrivateFolder(const QString& folder, QString* problem) {
    const auto fail = [&](const QString& why) {
        if (problem)
            *problem = folder + QStringLiteral(" ") + why;
        return false;
    };
    const QByteArray path = QFile::encodeName(folder);
    // An existing path is no error yet; the checks below decide whether it will do.
    if (::mkdir(path.constData(), PrivateFolderMode) != 0 && errno != EEXIST)
        return fail(QStringLiteral("cannot be made: ") + QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    // lstat looks at the path itself; stat would follow a link and the link test below could never
    // be true.
    if (::lstat(path.constData(), &st) != 0)
        return fail(QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode))
        return fail(QStringLiteral("is a link, not a folder"));
    if (!S_ISDIR(st.st_mode))
        return fail(QStringLiteral("is not a folder"));
    if (st.st_uid != ::getuid())
        return fail(QStringLiteral("belongs to ") + userName(st.st_uid));
    // Mode 0755 & 0077 leaves 0055, so the folder is narrowed to 0700; 0700 leaves 0 and needs no
    // change.
    if ((st.st_mode & OthersBits) != 0 && ::chmod(path.constData(), PrivateFolderMode) != 0)
        return fail(QStringLiteral("cannot be made private: ") + QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

QString userName(uid_t uid) { return QString::fromStdString(platform::userName(uid)); }

// The hash gives a file name of fixed length without slashes, whatever the title holds. Titles
// differing in a single character get different paths.
QString socketPath(const QString& title) {
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha256).toHex();
    return MessageBus::socketFolder() + QStringLiteral("/w-") + QString::fromLatin1(hash.left(SocketNameHexDigits));
}

Probe probeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return Probe::Absent;
    if (!S_ISSOCK(st.st_mode))
        return Probe::NotSocket;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A name as long as sun_path is refused too, since the terminating zero needs a byte.
    if (static_cast<std::size_t>(name.size()) >= sizeof addr.sun_path)
        return Probe::NotSocket;
    std::memcpy(addr.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!probe)
        return Probe::Live;  // cannot tell; never take over a socket that may be in use
    const int connected = ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    // Kept before reset closes the descriptor, since closing may change errno.
    const int error = errno;
    probe.reset();
    // Refused: nobody listens. EAGAIN: a listener whose queue is full, so one is there.
    if (connected != 0 && error == ECONNREFUSED)
        return Probe::Stale;
    if (connected != 0 && error == ENOENT)
        return Probe::Absent;  // removed meanwhile
    return Probe::Live;
}

// Asks without waiting (time-out 0). POLLRDHUP must be requested, while the other three are
// reported regardless. True does not mean everything the peer sent has been read.
bool peerHungUp(qintptr descriptor) {
    pollfd p{static_cast<int>(descriptor), POLLRDHUP, 0};
    return descriptor < 0 || (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0);
}

// The kernel supplies these values, not the peer's own messages.
std::optional<Credentials> peerCredentials(qintptr descriptor) {
    ucred cred{};
    socklen_t length = sizeof cred;
    if (descriptor < 0 || ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return std::nullopt;
    return Credentials{cred.uid, cred.pid};
}

}  // namespace ipc::bussocket
