// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Independent looks at a volume image with the system's FAT tools: fsck.fat (read-only)
// and mtools. They tell whether what our code wrote is a sound volume that other
// programs read the same way.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ToolResult {
    int status = -1;     // exit status; 128 + the signal when one ended it
    std::string output;  // standard output and error together, in the order printed
};

// Runs a shell command with mtools' geometry check off (our images need not be whole
// tracks), a UTF-8 locale and /usr/sbin on its search path (fsck.fat, mkfs.fat).
ToolResult runTool(const std::string& command);
std::string shellQuote(const std::string& text);

// What `fsck.fat -n` says of an image.
struct FsckReport {
    int status = -1;
    std::string output;
    // Every line besides the version and the summary, plus the exit status when it is
    // not 0: what the tool found or would change.
    std::vector<std::string> findings;
    std::uint64_t files = 0;
    std::uint64_t usedClusters = 0;
    std::uint64_t totalClusters = 0;
    // Nothing but the version line and the summary, status 0: no fault reported, no
    // change proposed (long-name faults show as text even when the status stays 0).
    bool clean = false;
};
FsckReport fsckImage(const std::string& image);
// Empty for a clean volume.
std::vector<std::string> fsckFindings(const std::string& image);

// The FAT type and data-cluster count as fsck.fat reads them from the boot sector.
struct FsckLayout {
    unsigned fatBits = 0;
    std::uint64_t clusters = 0;
};
FsckLayout fsckLayout(const std::string& image);

// Names in the root directory as `mdir -b` shows them (the long name where the entry has
// a valid one, else the short name; folders end in '/'), in directory order, as UTF-8.
// Any other line the tool prints comes back as "unexpected mdir output: <line>".
std::vector<std::string> mdirNames(const std::string& image);
// The line of the full `mdir` listing that ends with `name`; empty when there is none.
std::string mdirLine(const std::string& image, const std::string& name);

// The bytes of ::NAME as mcopy extracts them; `ok` false when mcopy fails.
std::vector<std::uint8_t> mcopyOut(const std::string& image, const std::string& name, bool* ok = nullptr);
// Puts a file into the root of the image with mcopy (only while nothing else has the
// image open); false when mcopy fails.
bool mcopyIn(const std::string& image, const std::vector<std::uint8_t>& bytes, const std::string& name);

}  // namespace testsupport
