/*
 * Turns Qt's list of mounted file systems into volume records in the same order, skipping those
 * not valid or not ready and ending every root with '/'.
 */
#include "views/PcVolumes.h"

#include <QStorageInfo>

std::vector<PcVolume> mountedPcVolumes() {
    std::vector<PcVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || !info.isReady())
            continue;
        QString root = info.rootPath();
        if (!root.endsWith('/'))
            root += '/';
        volumes.push_back({root, PcVolumeKind::Fixed});
    }
    return volumes;
}
