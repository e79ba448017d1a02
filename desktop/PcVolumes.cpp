// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PcVolumes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <array>

namespace {

const QString SysBlockFolder = QStringLiteral("/sys/class/block");

// File systems the kernel makes up: no disk behind them.
constexpr std::array PseudoFileSystems = {
    "autofs", "binfmt_misc",     "bpf",         "cgroup",     "cgroup2",   "configfs", "debugfs",
    "devpts", "devtmpfs",        "efivarfs",    "fusectl",    "hugetlbfs", "mqueue",   "nsfs",
    "proc",   "pstore",          "rpc_pipefs",  "securityfs", "selinuxfs", "sysfs",    "tracefs",
    "rootfs", "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
};

// Folders the system mounts its own things under.
constexpr std::array SystemMountFolders = {"/proc",    "/sys",      "/dev",  "/run",
                                           "/var/run", "/var/lock", "/snap", "/var/lib/snapd"};

// The added slash keeps "/devices" from counting as under "/dev", while "/dev" itself does count.
bool isUnder(const QString& path, const QString& folder) { return path == folder || path.startsWith(folder + '/'); }

// Paths are compared as plain text below, so they must all have this form first; "/" stays as it
// is.
QString withSlash(QString path) {
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

// The kernel's name of the block device behind `device` ("sdb1" for /dev/sdb1, also when
// reached through a link such as /dev/disk/by-label/...).
QString blockName(const QString& device) {
    // The canonical path is empty when the device node does not exist; the last part of the given
    // path then serves as the name.
    const QString target = QFileInfo(device).canonicalFilePath();
    return QFileInfo(target.isEmpty() ? device : target).fileName();
}

// A flag that cannot be read counts as not removable. The text is trimmed because the kernel ends
// it with a newline.
bool removableFlag(const QString& blockFolder) {
    QFile flag(blockFolder + QStringLiteral("/removable"));
    if (!flag.open(QIODevice::ReadOnly))
        return false;
    return flag.readAll().trimmed() == "1";
}

}  // namespace

bool isPcVolume(const MountEntry& entry) {
    // Tested first, so "/" remains a volume even when its file system type, such as "rootfs", is
    // in the pseudo list.
    if (entry.mountPoint == QStringLiteral("/"))
        return true;
    for (const char* type : PseudoFileSystems)
        if (entry.fileSystemType == QLatin1String(type))
            return false;
    for (const char* folder : SystemMountFolders)
        if (isUnder(entry.mountPoint, QLatin1String(folder)))
            return false;
    return true;
}

PcVolumeKind pcVolumeKind(const MountEntry& entry, const QString& sysBlockFolder) {
    // The file system type decides before the device does, so a disc image mounted through
    // /dev/loop0 is shown as a CD-ROM too.
    if (entry.fileSystemType == QLatin1String("iso9660") || entry.fileSystemType == QLatin1String("udf"))
        return PcVolumeKind::CdRom;
    // A name such as "tmpfs" has no block device whose flag could be read.
    if (!entry.device.startsWith('/'))
        return PcVolumeKind::Fixed;
    const QString name = blockName(entry.device);
    if (name.startsWith(QLatin1String("sr")))
        return PcVolumeKind::CdRom;
    // A partition's entry is a folder inside its disk's: the disk carries the flag.
    QString folder = QFileInfo(sysBlockFolder + '/' + name).canonicalFilePath();
    if (folder.isEmpty())
        return PcVolumeKind::Fixed;
    // The links in the class folder lie side by side, so the disk can be found only from the
    // resolved path: for sdb1 that ends in ".../block/sdb/sdb1", which holds a "partition" file,
    // and its parent "sdb" holds the flag. A whole disk has no such file and is asked directly.
    if (QFileInfo::exists(folder + QStringLiteral("/partition")))
        folder = QFileInfo(folder).absolutePath();
    return removableFlag(folder) ? PcVolumeKind::Removable : PcVolumeKind::Fixed;
}

// Relies on the entries being in mount order, since the last one on a mount point wins. With ext4
// and then autofs on /mnt/a, the volume is added and then erased; the other way round, autofs is
// passed over and ext4 is listed.
std::vector<PcVolume> pcVolumesOf(const std::vector<MountEntry>& entries, const QString& sysBlockFolder) {
    std::vector<PcVolume> volumes;
    for (const MountEntry& entry : entries) {
        const QString root = withSlash(entry.mountPoint);
        // A later mount on the same point hides the earlier one, pseudo or not.
        const auto same = std::find_if(volumes.begin(), volumes.end(),
                                       [&root](const PcVolume& volume) { return volume.rootPath == root; });
        if (!isPcVolume(entry)) {
            if (same != volumes.end())
                volumes.erase(same);
            continue;
        }
        const PcVolumeKind kind = pcVolumeKind(entry, sysBlockFolder);
        // Only the kind is replaced, so the volume keeps its place in the list.
        if (same != volumes.end())
            same->kind = kind;
        else
            volumes.push_back({root, kind});
    }
    return volumes;
}

std::vector<PcVolume> mountedPcVolumes() {
    std::vector<MountEntry> entries;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || !QFileInfo(info.rootPath()).isDir())
            continue;
        // The cleaned path has no trailing slash except for "/", the form MountEntry requires and
        // the folder tests compare against.
        entries.push_back({QString::fromLocal8Bit(info.device()), QDir::cleanPath(info.rootPath()),
                           QString::fromLatin1(info.fileSystemType())});
    }
    return pcVolumesOf(entries, SysBlockFolder);
}

std::vector<PcVolume> pcPlaces(const QString& home, const std::vector<UserFolder>& userFolders,
                               const std::vector<PcVolume>& volumes) {
    std::vector<PcVolume> places;
    auto listed = [&places](const QString& path) {
        return std::any_of(places.begin(), places.end(), [&path](const PcVolume& p) { return p.rootPath == path; });
    };
    const QString homePath = withSlash(home);
    places.push_back({homePath, PcVolumeKind::Folder, QCoreApplication::translate("PcPlaces", "Home")});
    for (const UserFolder& folder : userFolders) {
        const QString path = withSlash(folder.path);
        if (QFileInfo(path).isDir() && !listed(path))
            places.push_back({path, PcVolumeKind::Folder, folder.label});
    }
    const QString root = QStringLiteral("/");
    for (const PcVolume& volume : volumes)
        if (volume.rootPath != root && !listed(volume.rootPath))
            places.push_back(volume);
    places.push_back({root, PcVolumeKind::Fixed, QString()});
    return places;
}

std::vector<PcVolume> desktopPlaces() {
    // A user folder the desktop has not set up is reported as the home folder: left out.
    std::vector<UserFolder> folders;
    const struct {
        QStandardPaths::StandardLocation location;
        const char* label;
    } wanted[] = {{QStandardPaths::MusicLocation, QT_TRANSLATE_NOOP("PcPlaces", "Music")},
                  {QStandardPaths::DesktopLocation, QT_TRANSLATE_NOOP("PcPlaces", "Desktop")},
                  {QStandardPaths::DownloadLocation, QT_TRANSLATE_NOOP("PcPlaces", "Downloads")}};
    for (const auto& w : wanted)
        folders.push_back(
            {QStandardPaths::writableLocation(w.location), QCoreApplication::translate("PcPlaces", w.label)});
    return pcPlaces(QDir::homePath(), folders, mountedPcVolumes());
}
