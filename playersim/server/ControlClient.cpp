// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/server/ControlClient.h"

#include "platform/UniqueFd.h"
#include "platform/UserName.h"
#include "playersim/server/UnixSocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace playersim {

namespace {
// Limits each wait for data, not the whole exchange: the time starts anew after every chunk.
constexpr int AnswerTimeoutMs = 10000;
// A player's answer is one short line; whatever sends more is not a player.
constexpr std::size_t MaxAnswerBytes = 64 * 1024;
}  // namespace

// Does one exchange per connection: connect, check who listens, send the line, then collect bytes
// until the player closes its end. The close marks the end of the answer; a newline does not.
std::optional<std::string> sendControlCommand(const std::string& controlPath, const std::string& line,
                                              std::string* error) {
    auto fail = [&](const std::string& text) -> std::optional<std::string> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A path of exactly the array's size is refused too, because the copy below includes the
    // terminating zero.
    if (controlPath.size() >= sizeof(addr.sun_path))
        return fail("control path too long: " + controlPath);
    std::memcpy(addr.sun_path, controlPath.c_str(), controlPath.size() + 1);

    // The descriptor is closed by its owner on every return below.
    const platform::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int fd = socket.get();
    if (!socket)
        return fail(std::string("socket: ") + std::strerror(errno));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        // The text is taken at once, since later calls may change errno.
        const std::string why = std::strerror(errno);
        return fail("no player answers at " + controlPath + ": " + why);
    }
    // Commands go only to a player of the same user: another user's listener at that path
    // could take them, and answer anything.
    unsigned peerUid = 0;
    if (!peerIsOurUser(fd, &peerUid))
        return fail(controlPath + " is served by " + platform::userName(peerUid) + "; nothing was sent");
    const std::string message = line + "\n";
    // With MSG_NOSIGNAL a peer that has already closed makes send fail instead of ending the
    // process with SIGPIPE. A partly sent line also counts as a failure.
    if (::send(fd, message.data(), message.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(message.size()))
        return fail("cannot send to " + controlPath);
    std::string answer;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, AnswerTimeoutMs) <= 0)
            return fail("no answer from " + controlPath);
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        // A signal that interrupts the read is no end of the answer, so the wait starts again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Tested before appending, so answer never grows past 65536 bytes.
        if (answer.size() + static_cast<std::size_t>(n) > MaxAnswerBytes)
            return fail("the answer from " + controlPath + " is longer than " + std::to_string(MaxAnswerBytes) +
                        " bytes: not a player's");
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    // Removes the line ending. A player that closes without sending anything yields an empty
    // string, not nullopt.
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    return answer;
}

}  // namespace playersim
