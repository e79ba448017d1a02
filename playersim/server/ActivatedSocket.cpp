// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/server/ActivatedSocket.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace playersim {

namespace {

// Turns the environment variables of socket activation into one checked, owned listening
// descriptor. The variables are read and removed, the descriptors are marked close-on-exec, and
// then the type, listening state, family and path are checked in turn. A failed check ends in
// refuse(), so the caller can tell "nothing handed" (error empty) from "handed but unusable"
// (error set).
constexpr int FirstHandedFd = 3;  // SD_LISTEN_FDS_START

// The whole text must be a decimal number: "3" gives 3, while "3x", " 3", an empty or unset
// variable and a value too large for long give nothing.
std::optional<long> numberOf(const char* text) {
    if (!text || !*text)
        return std::nullopt;
    long value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, failure] = std::from_chars(text, end, value);
    if (failure != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<ActivatedSocket> refuse(std::string* error, const std::string& why) {
    if (error)
        *error = "the socket handed by activation " + why;
    return std::nullopt;
}

}  // namespace

std::optional<ActivatedSocket> takeActivatedSocket(std::string* error) {
    // Both values are parsed before unsetenv, since getenv returns pointers into the environment.
    const std::optional<long> pid = numberOf(std::getenv("LISTEN_PID"));
    const std::optional<long> count = numberOf(std::getenv("LISTEN_FDS"));
    ::unsetenv("LISTEN_PID");
    ::unsetenv("LISTEN_FDS");
    ::unsetenv("LISTEN_FDNAMES");
    // The caller may pass a string that an earlier step has used; an old text left in it would
    // read as a refusal.
    if (error)
        error->clear();
    // Variables meant for another process (a parent that did not clear them) hand nothing.
    if (!pid || *pid != ::getpid() || !count || *count == 0)
        return std::nullopt;
    // The descriptors are ours now: none may leak into a child.
    for (long fd = FirstHandedFd; fd < FirstHandedFd + *count; ++fd)
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    if (*count != 1) {
        for (long fd = FirstHandedFd; fd < FirstHandedFd + *count; ++fd)
            ::close(static_cast<int>(fd));
        return refuse(error, "is one of " + std::to_string(*count) + ": playersim serves one device socket");
    }
    ActivatedSocket handed{platform::UniqueFd(FirstHandedFd), {}};
    int type = 0;
    int listening = 0;
    socklen_t length = sizeof(type);
    if (::getsockopt(handed.fd.get(), SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
        return refuse(error, "is not a stream socket");
    length = sizeof(listening);
    if (::getsockopt(handed.fd.get(), SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || !listening)
        return refuse(error, "does not listen");
    sockaddr_un address{};
    socklen_t addressLength = sizeof(address);
    if (::getsockname(handed.fd.get(), reinterpret_cast<sockaddr*>(&address), &addressLength) != 0 ||
        address.sun_family != AF_UNIX)
        return refuse(error, "is not a Unix socket");
    // The returned length covers the family field too. With a 2-byte family, "/run/p.sock" gives 2
    // + 11 + 1 = 14, so pathBytes is 12 and strnlen stops at 11; an unnamed socket gives 0.
    const std::size_t pathBytes =
        addressLength > offsetof(sockaddr_un, sun_path) ? addressLength - offsetof(sockaddr_un, sun_path) : 0;
    if (pathBytes == 0 || address.sun_path[0] == '\0')
        return refuse(error, "has no path (an abstract socket cannot be the device)");
    handed.path.assign(address.sun_path, ::strnlen(address.sun_path, pathBytes));
    // The poll loop accepts without waiting.
    const int flags = ::fcntl(handed.fd.get(), F_GETFL);
    ::fcntl(handed.fd.get(), F_SETFL, flags | O_NONBLOCK);
    return handed;
}

}  // namespace playersim
