// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's words for what it meets at the desktop's edges: what a drop could not take,
// folders followed by looking at them.

#include <string>
#include <vector>

// The box text for dropped items that are not regular files (a fifo, a socket, a device),
// naming them: all of them when few, else the first ones and how many more.
std::string notRegularFilesText(const std::vector<std::string>& names, int languageId);

// The status bar's note that the PC folders' changes are followed by looking at them every
// two seconds, as the system has no watch left to give.
std::string followedByPollingText(int languageId);

// The box for player files staged for a drop that the file manager asked for and then did
// not take: they are left in `folder` until the next drag.
std::string draggedFilesLeftText(const std::string& folder, int languageId);
