// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InformationOptions.h"

#include "ProgramVersion.h"

#include <cstdio>
#include <cstring>

namespace platform {

// Scans the arguments from left to right and lets the first information option decide, so "--help
// --version" prints only the help; other arguments are passed over without complaint.
std::optional<int> answerInformationOptions(int argc, char** argv, const ProgramText& text) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", text.name, PLAYERDESK_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // `usage` is printed as it stands, so it must bring its own final newline.
            std::printf("Usage: %s [OPTION]...\n%s\n\n%s", text.name, text.summary, text.usage);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace platform
