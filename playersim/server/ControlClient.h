// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The `playersim ctl` side: sends one command line to a running player's control socket
// and returns its answer.

#include <optional>
#include <string>

namespace playersim {

// The answer line, or nullopt with `error` set when no player answers at `controlPath`.
std::optional<std::string> sendControlCommand(const std::string& controlPath, const std::string& line,
                                              std::string* error);

}  // namespace playersim
