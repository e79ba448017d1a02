// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's words for what a drop from the desktop could not take.

#include <string>
#include <vector>

// The box text for dropped items that are not regular files (a fifo, a socket, a device),
// naming them: all of them when few, else the first ones and how many more.
std::string notRegularFilesText(const std::vector<std::string>& names, int languageId);
