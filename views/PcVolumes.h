#pragma once
// The PC's volumes, the roots of the PC folder tree: each mounted file system people keep
// files on, with the kind of drive it is on (its picture in the tree).

#include <QString>
#include <vector>

enum class PcVolumeKind { Removable, Fixed, CdRom };

struct PcVolume {
    QString rootPath;  // the mount point, ending with '/'
    PcVolumeKind kind = PcVolumeKind::Fixed;
};

// The mounted volumes that hold files (not the kernel's pseudo file systems), in the
// order the system lists them.
std::vector<PcVolume> mountedPcVolumes();
