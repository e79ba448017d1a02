// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipc/BusListener.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace ipc {

namespace {

constexpr int Backlog = 64;
constexpr mode_t UserOnlySocketMode = 0600;
constexpr int ExhaustedRetryMs = 100;

UniqueFd openReserve() { return UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC)); }

}  // namespace

BusListener::BusListener(QObject* parent) : QObject(parent) {}

BusListener::~BusListener() { close(); }

bool BusListener::listen(const QString& path) {
    close();
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(name.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd || ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
        return false;
    struct stat st {};
    if (::chmod(name.constData(), UserOnlySocketMode) != 0 || ::lstat(name.constData(), &st) != 0 ||
        ::listen(fd.get(), Backlog) != 0) {
        const int error = errno;  // the caller tells why
        ::unlink(name.constData());
        errno = error;
        return false;
    }
    path_ = path;
    inode_ = st.st_ino;
    socket_ = std::move(fd);
    reserve_ = openReserve();
    notifier_ = new QSocketNotifier(socket_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
    return true;
}

void BusListener::close() {
    if (!socket_)
        return;
    delete notifier_;
    notifier_ = nullptr;
    // Only our own socket file: a program that took the title over since keeps its own.
    const QByteArray name = QFile::encodeName(path_);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == inode_)
        ::unlink(name.constData());
    socket_.reset();
    reserve_.reset();
    path_.clear();
}

void BusListener::acceptWaiting() {
    while (socket_) {
        const int fd = ::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            emit accepted(fd);  // may close this listener
            continue;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED: continue;
        case EMFILE:
        case ENFILE:
            // (The kernel says so before it looks at the queue: it may be empty.)
            if (!turnAwayOne())
                return;
            if (!reserve_) {
                pauseAfterExhaustion();
                return;
            }
            continue;
        default: return;  // EAGAIN: nothing waits; anything else: try at the next call
        }
    }
}

void BusListener::pauseAfterExhaustion() {
    // Without a reserve the waiting connection cannot even be turned away; rather than
    // spin on it, look again a little later, when descriptors may have been freed.
    notifier_->setEnabled(false);
    QTimer::singleShot(ExhaustedRetryMs, this, [this] {
        if (!notifier_)
            return;
        if (!reserve_)
            reserve_ = openReserve();
        notifier_->setEnabled(true);
    });
}

bool BusListener::turnAwayOne() {
    reserve_.reset();
    UniqueFd waiting(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    const bool tookOne = waiting.valid();
    waiting.reset();
    reserve_ = openReserve();
    return tookOne;
}

}  // namespace ipc
