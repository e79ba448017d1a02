// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC's volumes, the roots of the PC folder tree: each mounted file system people keep
// files on, with the kind of drive it is on (its picture in the tree).

#include <QString>
#include <utility>
#include <vector>

enum class PcVolumeKind { Removable, Fixed, CdRom, Folder };

struct PcVolume {
    PcVolume() = default;
    PcVolume(QString root, PcVolumeKind driveKind = PcVolumeKind::Fixed, QString shownLabel = QString())
        : rootPath(std::move(root)), kind(driveKind), label(std::move(shownLabel)) {}

    QString rootPath;  // the mount point, ending with '/'
    PcVolumeKind kind = PcVolumeKind::Fixed;
    QString label;  // what the tree shows; empty: the mount point itself
};

// One line of the system's mount table.
struct MountEntry {
    QString device;          // "/dev/sdb1", or a name such as "tmpfs" for a file system without one
    QString mountPoint;      // absolute, without a trailing '/' except for "/" itself
    QString fileSystemType;  // "ext4", "vfat", "iso9660", "proc", ...
};

// False for the kernel's pseudo file systems and the system's own mounts (/proc, /sys,
// /dev, /run, snap images): nothing a user keeps files on. "/" is always a volume.
bool isPcVolume(const MountEntry& entry);

// The kind of drive `entry` is on. A CD-ROM: an sr* device or an iso9660 / udf file
// system. Removable: the disk's "removable" flag under `sysBlockFolder` (the kernel's
// /sys/class/block; a partition asks its disk). Anything else is a fixed disk.
PcVolumeKind pcVolumeKind(const MountEntry& entry, const QString& sysBlockFolder);

// The volumes among `entries`, in their order. A mount point mounted over again is listed
// once, where it was first mounted, as the mount now seen there shows it (gone when that
// one is a pseudo file system).
std::vector<PcVolume> pcVolumesOf(const std::vector<MountEntry>& entries, const QString& sysBlockFolder);

// The mounted volumes that hold files (not the kernel's pseudo file systems), in the
// order the system lists them; mount points that are not folders (a single file mounted
// in place) are left out.
std::vector<PcVolume> mountedPcVolumes();

// A folder of the user's own that the tree offers first, as a file manager's places do.
struct UserFolder {
    QString path;  // absolute
    QString label;
};

// The roots of the PC folder tree like a file manager's places: `home` ("Home"), then the
// user folders that are given (those that exist; none twice, not home itself), then the
// mounted `volumes` but "/", then "/". Every path ends with '/'.
std::vector<PcVolume> pcPlaces(const QString& home, const std::vector<UserFolder>& userFolders,
                               const std::vector<PcVolume>& volumes);

// This user's places: the home folder, the desktop's Music, Desktop and Downloads folders
// that exist, and the mounted volumes.
std::vector<PcVolume> desktopPlaces();
