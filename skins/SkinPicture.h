// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures tiled behind the file lists and the folder tree: loading one safely (a
// picture that cannot be read, is empty or is larger than any background needs is
// refused, so a bad file named in the settings cannot hang or exhaust every start), the
// built-in default, and the skin rule the views apply to a stored path.

#include <QPixmap>
#include <QString>
#include <optional>

namespace skins {

constexpr int IDB_DEFAULT = 152;  // the built-in background: a white 48 x 48 tile
constexpr int MaxPictureSide = 4096;

// The picture of a file, or nothing when it cannot be used.
std::optional<QPixmap> loadPicture(const QString& path);
// The picture of a resource number (IDB_DEFAULT), or nothing for an unknown number.
std::optional<QPixmap> resourcePicture(int resource);

// Whether a stored skin path names a file the views may use: a regular file this user
// may write (a read-only picture falls back to the default, as locked or missing ones
// do). Decided from the file's type and access rights, never by opening it: a path that
// names a FIFO or a device must not block or disturb the start.
bool usableSkinFile(const QString& path);

}  // namespace skins
