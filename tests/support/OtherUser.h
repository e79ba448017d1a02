// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work done as another user, for the tests of what a program of someone else may not do
// (they need root to change user and skip otherwise).

#include <functional>
#include <optional>
#include <sys/types.h>

namespace testsupport {

constexpr uid_t NobodyId = 65534;

// Starts `job` in a child process running as `uid` (and the group of the same number);
// the job's result is the child's exit status, 100 when the user could not be taken.
pid_t startAs(uid_t uid, const std::function<int()>& job);

// The exit status of `child` once it has ended (-1 when killed); nothing while it still
// runs with WNOHANG among `options`.
std::optional<int> endOf(pid_t child, int options = 0);

}  // namespace testsupport
