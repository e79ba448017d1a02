// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DevicePath.h"

#include <cstdlib>
#include <unistd.h>

namespace platform {

std::string defaultDevicePath() {
    // A variable that is set but empty counts as unset, so the simulated player's path is used.
    if (const char* explicitPath = std::getenv("VEXLINK_DEVICE"); explicitPath && *explicitPath)
        return explicitPath;
    return simulatedPlayerPath();
}

std::string simulatedPlayerPath() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/Vexlink0";
    // The user id keeps users apart in /tmp: uid 1000 gets /tmp/Vexlink0-1000.
    return "/tmp/Vexlink0-" + std::to_string(getuid());
}

}  // namespace platform
