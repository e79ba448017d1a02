// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/server/UnixSocket.h"

#include "platform/UserName.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace playersim {

namespace {

constexpr int ListenBacklog = 16;

// Fails when the path and its terminating zero do not fit in sun_path. On Linux that holds 108
// bytes, so 107 characters is the longest path.
bool fillAddress(const std::string& path, sockaddr_un& addr, std::string* error) {
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) {
        if (error)
            *error = "socket path '" + path + "' is empty or too long";
        return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Who answers at `addr`: nothing when nobody listens there.
std::optional<uid_t> whoAnswers(const sockaddr_un& addr) {
    // Connecting is the test: a socket file left by a dead process refuses, while a live server
    // accepts. A live server sees this probe as a client that connects and leaves at once.
    const platform::UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!probe || ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0)
        return std::nullopt;
    ucred cred{};
    socklen_t length = sizeof(cred);
    if (::getsockopt(probe.get(), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return ::getuid();  // cannot tell: taken as ours
    return cred.uid;
}

}  // namespace

// Makes the folder if needed, clears a dead socket file out of the way, then binds under a
// temporary name and renames. Each early return closes whatever socket was opened.
platform::UniqueFd listenAt(const std::string& path, std::string* error) {
    sockaddr_un addr;
    if (!fillAddress(path, addr, error))
        return {};

    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A folder that already exists keeps its mode; only one created here is set to 0700. A bare
    // file name has no parent folder and skips this step.
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec || ::chmod(folder.c_str(), 0700) != 0) {
            if (error)
                *error = "cannot make the socket folder " + folder.string() + platform::heldBy(folder.parent_path());
            return {};
        }
    }

    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path counts as "not a socket" and is
    // refused, leaving its target alone.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            if (error)
                *error = path + " exists and is not a socket" + platform::heldBy(path);
            return {};
        }
        if (const std::optional<uid_t> server = whoAnswers(addr)) {
            if (error)
                *error = *server == ::getuid() ? "another player already serves " + path
                                               : path + " is served by " + platform::userName(*server);
            return {};
        }
        ::unlink(path.c_str());  // left behind by a player that was killed
    }

    // Non-blocking, because the accept loops in DeviceServer end only when accept4 fails on an
    // empty queue.
    platform::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket) {
        if (error)
            *error = std::string("socket: ") + std::strerror(errno);
        return {};
    }
    // Bound and listening under a temporary name first, then renamed into place: once
    // the path exists, connecting to it succeeds. Owner-only; peers are checked by their
    // credentials as well.
    const std::string temporary = path + ".new" + std::to_string(::getpid());
    // The temporary name is longer and must fit as well, so the real limit on the path is lower:
    // 100 characters plus ".new12345" makes 109, which is refused.
    sockaddr_un tempAddr;
    if (!fillAddress(temporary, tempAddr, error))
        return {};
    ::unlink(temporary.c_str());
    // The mode is narrowed before listen(), and until listen() nobody can connect, so there is no
    // moment when a wider mode lets others in. The socket goes on listening through the rename.
    if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&tempAddr), sizeof(tempAddr)) != 0 ||
        ::chmod(temporary.c_str(), 0600) != 0 || ::listen(socket.get(), ListenBacklog) != 0 ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        // Taken before the calls below, which can change errno.
        const std::string why = std::strerror(errno);
        if (error)
            *error = "cannot listen at " + path + ": " + why + platform::heldBy(folder.empty() ? "." : folder);
        ::unlink(temporary.c_str());
        return {};
    }
    return socket;
}

// The kernel records these credentials when the connection is made, so the peer cannot choose
// them. If they cannot be read, the peer counts as someone else's.
bool peerIsOurUser(int fd, unsigned* peerUid) {
    ucred cred{};
    socklen_t length = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    if (peerUid)
        *peerUid = cred.uid;
    return cred.uid == ::getuid();
}

}  // namespace playersim
