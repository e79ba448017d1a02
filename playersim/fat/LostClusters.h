// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clusters the FAT gives out that no directory entry reaches: what a change cut short
// between writing a file's FAT chain and its directory entry (or between removing an entry
// and freeing its chain) leaves on the image.

#include "playersim/fat/FatGeometry.h"
#include "playersim/fat/FatTable.h"
#include "playersim/fat/ImageFile.h"
#include "playersim/fat/RootDirectory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace playersim {

// The clusters of `fat` that are in a chain (their entry names a next cluster or ends a
// chain) while no chain of an entry reaches them: not the root directory's (FAT32), nor
// that of a file or folder of the root or, through the folders, of any folder below. In
// ascending order.
//
// nullopt, with `why` set, when walking the entries' chains meets what no change cut short
// leaves behind: a chain that runs into a free, bad or reserved cluster or out of the data
// area, two chains sharing a cluster, a chain that loops. Which clusters are lost is then
// not known, and none may be freed.
std::optional<std::vector<std::uint32_t>> lostClusters(const ImageFile& image, const FatGeometry& geometry,
                                                       const FatTable& fat, const RootDirectory& root,
                                                       std::string* why);

}  // namespace playersim
