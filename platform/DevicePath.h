// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace platform {

// Where the device channel's socket lives: $VEXLINK_DEVICE, else
// $XDG_RUNTIME_DIR/Vexlink0, else /tmp/Vexlink0-<uid>.
std::string defaultDevicePath();
// Where the simulated player's user unit listens: $XDG_RUNTIME_DIR/Vexlink0, else
// /tmp/Vexlink0-<uid> (the default without $VEXLINK_DEVICE).
std::string simulatedPlayerPath();

}  // namespace platform
