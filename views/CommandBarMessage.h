// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages the command bar takes from the views and the drags (message 1034 and its
// lParam): unlock and lock the window for a command, run UpLoad, and make Delete available
// or not. Any other lParam is no message and does nothing.

#include <optional>

enum class CommandBarMessage : int { Unlock = 0, Lock = 1, UpLoad = 2, EnableDelete = 3, DisableDelete = 4 };

constexpr std::optional<CommandBarMessage> commandBarMessageOf(long lParam) {
    if (lParam < static_cast<long>(CommandBarMessage::Unlock) ||
        lParam > static_cast<long>(CommandBarMessage::DisableDelete))
        return std::nullopt;
    return static_cast<CommandBarMessage>(lParam);
}
