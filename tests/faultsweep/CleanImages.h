// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// fsck.fat -n on a memory image, run only for a file system state not already found
// clean. A sweep leaves the images in the same few states over and over, and the tool
// takes tens of milliseconds a run.
//
// The state is the part of the image fsck.fat reads: the boot sector, the FATs and the
// fixed root directory of FAT12 and FAT16 (everything in front of the data area; the
// player's memories keep their files in the root). For FAT32, whose root lies in the data
// area, the state is the whole image. The volume id and the times and dates of the
// directory entries are left out of the state: the tool does not judge them, and they
// differ between images that are otherwise the same.

#include <set>
#include <string>

namespace faultsweep {

class CleanImages {
public:
    // True when fsck.fat -n finds the image clean; `report` gets its output otherwise.
    bool clean(const std::string& imagePath, std::string* report);

    int toolRuns() const { return toolRuns_; }

private:
    std::set<std::string> knownClean_;
    int toolRuns_ = 0;
};

}  // namespace faultsweep
