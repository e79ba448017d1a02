// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the playersim program:
//
//   playersim --dir DIR [--internal-size BYTES] [--internal-cluster BYTES]
//             [--card-size BYTES] [--card-cluster BYTES] [--no-card] [--device PATH]
//   playersim ctl [--device PATH] pull|plug|eject|insert|stall|fail-nth N|corrupt KIND [VALUE]|status
//
// Sizes are bytes, or a number with K, M or G (binary multiples). Memory and cluster
// sizes the program cannot use are refused here already (MemoryLimits.h).

#include "playersim/firmware/PlayerOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace playersim {

struct ServeArguments {
    std::string folder;
    PlayerOptions options;
    std::string devicePath;  // empty: the default device path
};

struct CtlArguments {
    std::string devicePath;  // empty: the default device path
    std::vector<std::string> command;
};

struct Arguments {
    std::optional<ServeArguments> serve;
    std::optional<CtlArguments> ctl;
    bool help = false;
    bool version = false;
};

// Null result fields and `error` set when the arguments are not understood.
Arguments parseArguments(const std::vector<std::string>& args, std::string* error);

std::optional<std::uint64_t> parseSize(const std::string& text);

extern const char* const Usage;

}  // namespace playersim
