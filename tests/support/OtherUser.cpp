// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OtherUser.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Forks a child that takes another identity, runs a job there and hands back its result as an exit
// status.
pid_t startAs(uid_t uid, const std::function<int()>& job) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group.
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(100);
        ::_exit(job());
    }
    return child;
}

std::optional<int> endOf(pid_t child, int options) {
    int status = 0;
    if (::waitpid(child, &status, options) != child)
        return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
