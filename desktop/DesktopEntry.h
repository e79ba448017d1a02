// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's applications as their desktop entries describe them (the freedesktop.org
// Desktop Entry format): where an entry of a given id lies in the data folders, and the
// command its Exec key gives for opening a file or an address, split into the program and
// its arguments as the format quotes them, so that nothing passes through a shell.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace desktop {

// The file of the entry `id` ("firefox-esr.desktop"): $XDG_DATA_HOME/applications, then each
// of $XDG_DATA_DIRS (a '-' in the id may stand for a subfolder); empty when there is none.
QString desktopEntryFile(const QString& id);

// The command of the entry in `file` for opening `url`: its Exec key with %u/%U given the
// address, %f/%F the local path, %c the name, %k the entry's file, the other field codes
// left out; the address is added at the end when the key takes none. Nothing for an entry
// that is hidden, not an application, or has no Exec key.
std::optional<QStringList> desktopEntryCommand(const QString& file, const QUrl& url);

// Exec's words as the format quotes them: spaces part them, double quotes hold spaces in,
// and inside quotes a backslash keeps the next of " ` $ \ as it is. Nothing when the quotes
// do not close.
std::optional<QStringList> splitExec(const QString& exec);

}  // namespace desktop
