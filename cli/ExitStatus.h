// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exit statuses of playerdesk-cli. After Ctrl-C, SIGTERM or SIGHUP cancelled a transfer the
// program ends with 128 + the signal's number, as shells expect.

namespace cli {

enum ExitStatus : int { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitNoPlayer = 3 };

constexpr int exitAfterSignal(int signal) { return 128 + signal; }

}  // namespace cli
