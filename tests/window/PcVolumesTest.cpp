// SPDX-License-Identifier: GPL-3.0-or-later
// The PC folder tree's roots: which mounts are volumes, and what kind of drive each is on,
// read from a made-up block-device folder laid out as the kernel's.

#include "desktop/PcVolumes.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// A block-device folder: disks with their "removable" flag, partitions inside them, and
// a link per block device by its name, as the kernel's /sys/class/block has.
class SysBlock {
public:
    // The disk's own folder holds the only "removable" file, and each partition's folder lies
    // inside it. A partition's flag is thus found by following its link and going one folder up:
    // for "sdb" with "sdb1", class-block/sdb1 leads to devices/sdb/sdb1, and the flag is in
    // devices/sdb. Add each disk once, since making a link that exists throws.
    void addDisk(const std::string& disk, bool removable, const std::vector<std::string>& partitions = {}) {
        const std::filesystem::path diskFolder = devices() / disk;
        std::filesystem::create_directories(diskFolder);
        write(diskFolder / "removable", removable ? "1\n" : "0\n");
        std::filesystem::create_directory_symlink(diskFolder, classFolder() / disk);
        for (const std::string& partition : partitions) {
            std::filesystem::create_directories(diskFolder / partition);
            // Every partition gets the number 1, "sda2" too, so no test can rely on the number,
            // only on the file being there.
            write(diskFolder / partition / "partition", "1\n");
            std::filesystem::create_directory_symlink(diskFolder / partition, classFolder() / partition);
        }
    }
    QString path() const { return QString::fromStdString(classFolder().string()); }

private:
    std::filesystem::path devices() const { return std::filesystem::path(root_.path()) / "devices"; }
    // Makes the folder on each call, which does nothing once it exists. Making a link does not
    // create its parent folder, and path() must name a real folder even before the first disk.
    std::filesystem::path classFolder() const {
        std::filesystem::path folder = std::filesystem::path(root_.path()) / "class-block";
        std::filesystem::create_directories(folder);
        return folder;
    }
    // Returns void because ASSERT_TRUE needs it. A failed open leaves only this function, and
    // addDisk goes on. The file is flushed and closed when `out` goes out of scope.
    static void write(const std::filesystem::path& file, const char* text) {
        QFile out(QString::fromStdString(file.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    testsupport::TempDir root_;
};

// Turns a kind into a word so that a failed comparison prints names. A new kind needs its own
// case, as two kinds that both ended at "?" would compare equal.
const char* kindName(PcVolumeKind kind) {
    switch (kind) {
    case PcVolumeKind::Removable: return "removable";
    case PcVolumeKind::Fixed: return "fixed";
    case PcVolumeKind::CdRom: return "cd-rom";
    case PcVolumeKind::Folder: return "folder";
    }
    return "?";
}

}  // namespace

// The source need not be a device: "overlay" at "/" and an nfs4 share count. Nor does an ordinary
// mount point suffice: "/data" is refused for its autofs type.
TEST(PcVolumes, PseudoAndSystemMountsAreNoVolumes) {
    const struct {
        MountEntry entry;
        bool volume;
    } cases[] = {
        {{"/dev/sda2", "/", "ext4"}, true},
        {{"overlay", "/", "overlay"}, true},
        {{"/dev/sda3", "/home", "ext4"}, true},
        {{"/dev/sdb1", "/media/user/STICK", "vfat"}, true},
        {{"server:/share", "/mnt/share", "nfs4"}, true},
        {{"proc", "/proc", "proc"}, false},
        {{"sysfs", "/sys", "sysfs"}, false},
        {{"cgroup2", "/sys/fs/cgroup", "cgroup2"}, false},
        {{"devpts", "/dev/pts", "devpts"}, false},
        {{"tmpfs", "/dev/shm", "tmpfs"}, false},
        {{"tmpfs", "/run", "tmpfs"}, false},
        {{"tmpfs", "/run/user/1000", "tmpfs"}, false},
        {{"/dev/loop4", "/snap/core22/1033", "squashfs"}, false},
        {{"binfmt_misc", "/proc/sys/fs/binfmt_misc", "binfmt_misc"}, false},
        {{"systemd-1", "/data", "autofs"}, false},
        {{"gvfsd-fuse", "/home/user/.gvfs", "fuse.gvfsd-fuse"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPcVolume(c.entry), c.volume)
            << c.entry.mountPoint.toStdString() << " " << c.entry.fileSystemType.toStdString();
}

TEST(PcVolumes, TheKindOfDriveFromTheBlockDevices) {
    SysBlock block;
    block.addDisk("sda", false, {"sda1", "sda2"});
    block.addDisk("sdb", true, {"sdb1"});
    block.addDisk("sdc", true);  // a stick formatted without partitions
    // Flagged removable like the stick, yet expected as a CD-ROM: the disc drive has to win over
    // the flag.
    block.addDisk("sr0", true);
    const struct {
        MountEntry entry;
        // Either sign makes a CD-ROM: the sr0 device, even with ext2 on it, or a disc file system,
        // even on a loop device that has no entry in the folder. Without such a sign, a source
        // with no entry is Fixed.
        PcVolumeKind kind;
    } cases[] = {
        {{"/dev/sda2", "/", "ext4"}, PcVolumeKind::Fixed},
        {{"/dev/sdb1", "/media/stick", "vfat"}, PcVolumeKind::Removable},
        {{"/dev/sdc", "/media/whole", "exfat"}, PcVolumeKind::Removable},
        {{"/dev/sr0", "/media/cdrom", "iso9660"}, PcVolumeKind::CdRom},
        {{"/dev/sr0", "/media/disc", "ext2"}, PcVolumeKind::CdRom},
        {{"/dev/loop0", "/mnt/image", "udf"}, PcVolumeKind::CdRom},
        {{"/dev/loop1", "/mnt/iso", "iso9660"}, PcVolumeKind::CdRom},
        {{"server:/share", "/mnt/share", "nfs4"}, PcVolumeKind::Fixed},
        {{"/dev/nvme9n1p1", "/data", "ext4"}, PcVolumeKind::Fixed},  // not in the folder
    };
    for (const auto& c : cases)
        EXPECT_STREQ(kindName(pcVolumeKind(c.entry, block.path())), kindName(c.kind))
            << c.entry.mountPoint.toStdString();
}

TEST(PcVolumes, VolumesInMountOrderEachMountPointOnce) {
    SysBlock block;
    block.addDisk("sda", false, {"sda1"});
    block.addDisk("sdb", true, {"sdb1"});
    // The last mount on a mount point decides. "/media/stick" goes from sdb1 to sda1 and stays one
    // volume; "/media/cdrom" ends as autofs, which is no volume, so it drops out whole. Six
    // entries leave two volumes.
    const std::vector<MountEntry> mounts = {
        {"/dev/sda1", "/", "ext4"},
        {"proc", "/proc", "proc"},
        {"/dev/sdb1", "/media/stick", "vfat"},
        {"/dev/sda1", "/media/stick", "ext4"},  // mounted over: what is seen there now
        {"/dev/sr0", "/media/cdrom", "iso9660"},
        {"systemd-1", "/media/cdrom", "autofs"},  // hides the disc
    };
    const std::vector<PcVolume> volumes = pcVolumesOf(mounts, block.path());
    // Asserted, not expected, because the lines below index both elements.
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].rootPath, QStringLiteral("/"));
    EXPECT_STREQ(kindName(volumes[0].kind), "fixed");
    // Root paths end with a slash that the mount point lacked, while "/" is not doubled.
    EXPECT_EQ(volumes[1].rootPath, QStringLiteral("/media/stick/"));
    // Tells which mount was taken: sdb1 would have given "removable".
    EXPECT_STREQ(kindName(volumes[1].kind), "fixed");
}

// What holds on any machine, a build root too (a plain chroot lists no mount for "/"):
// the tree's places end with its own root item, and no mounted volume is a system mount.
TEST(PcVolumes, ThisMachinesPlacesEndWithTheRootFolderAndHoldNoSystemMounts) {
    // The list may be empty, and then the loop checks nothing.
    for (const PcVolume& volume : mountedPcVolumes()) {
        SCOPED_TRACE(volume.rootPath.toStdString());
        EXPECT_TRUE(volume.rootPath.endsWith('/'));
        EXPECT_TRUE(QFileInfo(volume.rootPath).isDir());
        // The closing slash matches whole folder names: a volume at /dev gives "/dev/" and is
        // caught, one at /devel gives "/devel/" and is not.
        for (const char* system : {"/proc/", "/sys/", "/dev/", "/run/"})
            EXPECT_FALSE(volume.rootPath.startsWith(QLatin1String(system)));
    }
    const std::vector<PcVolume> places = desktopPlaces();
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places.back().rootPath, QStringLiteral("/"));
    // "/" may also be a mounted volume here, and must still be listed once.
    EXPECT_EQ(std::count_if(places.begin(), places.end(), [](const PcVolume& p) { return p.rootPath == "/"; }), 1);
}

TEST(PcVolumes, PlacesComeFirstLikeAFileManagersThenVolumesThenTheRoot) {
    testsupport::TempDir home;
    std::filesystem::create_directories(home.file("Music"));
    std::filesystem::create_directories(home.file("Downloads"));
    const QString homePath = QString::fromStdString(home.path());
    const std::vector<UserFolder> folders = {
        {homePath + "/Music", "Music"},
        {homePath + "/Desktop", "Desktop"},  // not there: left out
        {homePath, "Documents"},             // the home folder itself: listed once
        {homePath + "/Downloads", "Downloads"},
        {homePath + "/Music/", "Music"},  // twice: listed once
    };
    // The root comes first here but must end up last, and the home folder is also a volume, which
    // must not add a second row beside "Home".
    const std::vector<PcVolume> volumes = {{"/", PcVolumeKind::Fixed},
                                           {"/media/user/STICK/", PcVolumeKind::Removable},
                                           {homePath + "/", PcVolumeKind::Fixed}};
    const std::vector<PcVolume> places = pcPlaces(homePath, folders, volumes);
    std::vector<std::string> shown;
    shown.reserve(places.size());
    // One string per place, "label=path kind", or "path kind" where there is no label, so a single
    // comparison covers order, labels, paths and kinds.
    for (const PcVolume& place : places)
        shown.push_back((place.label.isEmpty() ? place.rootPath : place.label + "=" + place.rootPath).toStdString() +
                        " " + kindName(place.kind));
    const std::string& h = home.path();
    // "/Music" and "/Music/" count as the same folder, and so do the home path and its volume.
    // Home and the user folders are of kind "folder"; the volumes keep their drive's kind and have
    // no label.
    EXPECT_EQ(shown, (std::vector<std::string>{"Home=" + h + "/ folder", "Music=" + h + "/Music/ folder",
                                               "Downloads=" + h + "/Downloads/ folder", "/media/user/STICK/ removable",
                                               "/ fixed"}));
}
