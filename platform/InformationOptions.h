// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --help and --version of the window programs, answered before the application object
// exists: they print and end without opening a window or needing a display.

#include <optional>
#include <string>

namespace platform {

struct ProgramText {
    const char* name;     // as it is run
    const char* summary;  // one line: what the program is
    const char* usage;    // the rest of --help: options, environment, files
};

// The exit status when `argv` asks for --help (-h) or --version, after printing; nothing
// when the program should start.
std::optional<int> answerInformationOptions(int argc, char** argv, const ProgramText& text);

}  // namespace platform
