// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files in a folder of the program's own (OwnFolder), reached relative to the open folder:
// only regular files of this user's are read, and opening never waits (a fifo in a file's
// place would wait for a writer); a file is written whole or not at all and takes the place
// of whatever had its name (a link is replaced, never followed); a removal never follows a
// link and never leaves the folder's file system.

#include <QByteArray>
#include <optional>

namespace desktop {

// The bytes of the regular file `name` in the folder `folder` when it is this user's and
// exactly `size` bytes long; nothing otherwise (missing, a link, a fifo, a device, another
// size).
std::optional<QByteArray> readOwnFile(int folder, const QByteArray& name, qint64 size);

// Writes `bytes` as `name` in `folder`: into a new file first, which then takes the name's
// place. False when it could not be written or a folder has the name; what had the name is
// then as it was.
bool writeOwnFile(int folder, const QByteArray& name, const QByteArray& bytes);

// Whether the open folder `folder` holds nothing, hidden entries counted.
bool ownFolderIsEmpty(int folder);

// Removes the entry `name` of `folder`: a file, a link (the link itself) or a real folder
// with everything in it. Never follows a link and never goes into another file system
// (something mounted inside is left with the folders above it). False when anything stays.
bool removeOwnTree(int folder, const QByteArray& name);

}  // namespace desktop
