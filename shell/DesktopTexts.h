// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's words for what it meets at the desktop's edges: what a drop could not take,
// folders followed by looking at them, files a drag left; and lists of names in a box. In
// the window's language (its catalogue).

#include <QString>
#include <string>
#include <vector>

// "a, b and c", or the first names and how many more: "a, b, c and 4 more".
QString nameListText(const std::vector<std::string>& names);

// The box text for dropped items that are not regular files (a fifo, a socket, a device),
// naming them: all of them when few, else the first ones and how many more.
QString notRegularFilesText(const std::vector<std::string>& names);

// The status bar's note that the PC folders' changes are followed by looking at them every
// two seconds, as the system has no watch left to give.
QString followedByPollingText();

// The box for player files staged for a drop that the file manager asked for and then did
// not take: they are left in `folder` until the next drag.
QString draggedFilesLeftText(const QString& folder);
