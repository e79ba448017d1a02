#pragma once
// Looks at a player's memory image with the outside tools: fsck.fat (read-only) and mtools.

#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

struct FsckReport {
    int status = -1;
    std::string output;
    std::uint64_t files = 0;
    std::uint64_t usedClusters = 0;
    std::uint64_t totalClusters = 0;
    // Nothing but the version line and the summary: no fault reported, no change proposed.
    bool clean = false;
};

FsckReport fsckImage(const std::string& image);

// The names `mdir -b` lists: the long name where the entry has one, else the short name.
std::vector<std::string> mdirNames(const std::string& image);

// The bytes of ::NAME as mcopy extracts them; `ok` false when mcopy fails.
std::vector<std::uint8_t> mcopyOut(const std::string& image, const std::string& name, bool* ok = nullptr);

// Puts a file into the image (only while no player has the image open).
bool mcopyIn(const std::string& image, const std::vector<std::uint8_t>& bytes, const std::string& name);

}  // namespace simtest
