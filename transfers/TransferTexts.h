// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the boxes that report one file of an upload as failed, in English or
// Korean by the hub's language id. The name is the player file's display name.

#include <string>

namespace transfers {

// A player name that cannot name a file in the PC folder ('/', '\', NUL, "." or "..").
std::string unsafeNameText(const std::string& name, int languageId);
// The PC file could not be created or written.
std::string pcWriteFailText(const std::string& name, const std::string& cause, int languageId);
// The player's reply to the Read file command could not be understood.
std::string playerReplyFailText(const std::string& name, int languageId);

}  // namespace transfers
