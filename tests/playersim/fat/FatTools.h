#pragma once
// Independent checks of volume images with the system's FAT tools: fsck.fat and mtools.

#include <cstdint>
#include <string>
#include <vector>

namespace fattest {

struct ToolResult {
    int status = -1;  // exit status; -1 when the tool did not run to its end
    std::string output;  // standard output and error together
};

// Runs a shell command with mtools' geometry check off and a UTF-8 locale.
ToolResult runTool(const std::string& command);
std::string shellQuote(const std::string& text);

// What `fsck.fat -n` finds: every line it prints besides its version and its summary,
// plus its exit status when that is not 0. Empty for a clean volume.
std::vector<std::string> fsckFindings(const std::string& image);

// The FAT type and data-cluster count as fsck.fat reads them from the boot sector.
struct FsckLayout {
    unsigned fatBits = 0;
    std::uint64_t clusters = 0;
};
FsckLayout fsckLayout(const std::string& image);

// File names of the root directory as `mdir -b` shows them (long name when there is a
// valid one, else the short name), in directory order, as UTF-8.
std::vector<std::string> mdirNames(const std::string& image);
// The line of the full `mdir` listing that ends with `name`; empty when there is none.
std::string mdirLine(const std::string& image, const std::string& name);

// Copies `name` out of the image with mcopy; false when mcopy fails.
bool mcopyOut(const std::string& image, const std::string& name, const std::string& outPath,
              std::vector<std::uint8_t>& bytes);

}  // namespace fattest
