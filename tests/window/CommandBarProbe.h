// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command bar tests look at: the enabled state of everything the bar's lock
// reaches.

#include "WindowRig.h"

#include <map>
#include <string>

namespace windowtest {

// Enabled or not, by name: the three views ("PcTree", "PcList", "Mp3List"), the memory
// view's "Internal Memory", "External Memory" and "Refresh", and the bar's nine controls
// by member name ("m_download" ... "m_mp3only").
using LockState = std::map<std::string, bool>;
LockState lockState(CMainFrame& frame);

}  // namespace windowtest
