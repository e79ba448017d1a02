// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders the program keeps on its own in the user's cache folder (the drawn icons, the
// staging of drags to the file manager). A path that the user or another program may have
// planted is never trusted to be what its name says: each folder below the cache folder is
// opened without following a link and checked to be a real folder of this user's that no
// one else can write, and it is held open, so that the files in it are reached relative to
// it (openat, renameat, unlinkat) and a link put in place of a folder on the way cannot send
// a read, a write or a removal elsewhere.

#include "platform/UniqueFd.h"

#include <QString>
#include <QStringList>

namespace desktop {

// Where a folder of the program's own lies: below `trusted`, a folder the desktop names as
// the user's own (such as ~/.cache) and taken as it is, the folders `own`, one inside the
// other, which the program makes and checks.
struct OwnFolderPlace {
    QString trusted;
    QStringList own;

    // <the user's cache folder>/<the program's cache folder>/<name>: "~/.cache/PlayerDesk/icons".
    static OwnFolderPlace inProgramCache(const QString& name);

    // No place at all (no cache folder): nothing is kept.
    bool isEmpty() const { return trusted.isEmpty() || own.isEmpty(); }
    QString path() const;
};

class OwnFolder {
public:
    OwnFolder() = default;

    // Opens the place's own folders one inside the other, making those that are missing
    // (mode 0700). Not open when one of them is a link, not a folder, not this user's, or
    // writable by another user: `refusal` then says which and why. One of this user's that
    // others may only read and enter (as earlier versions made them) is narrowed to 0700.
    static OwnFolder open(const OwnFolderPlace& place, QString* refusal = nullptr);
    // A new folder of this user's alone, "<prefix>-XXXXXX" in the user's runtime folder (or
    // the temporary folder when there is none): where the program's files go when the one
    // in the cache is refused.
    static OwnFolder makePrivate(const QString& prefix, QString* refusal = nullptr);

    bool isOpen() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }
    // Its path, without a trailing '/'.
    const QString& path() const { return path_; }

private:
    OwnFolder(platform::UniqueFd fd, QString path) : fd_(std::move(fd)), path_(std::move(path)) {}

    platform::UniqueFd fd_;
    QString path_;
};

// Opens the folder `name` inside the open folder `parent` as OwnFolder::open opens each of
// its folders (made when missing and `make` is true); an invalid descriptor when refused.
platform::UniqueFd openOwnSubfolder(int parent, const QByteArray& name, bool make, QString* refusal);

}  // namespace desktop
