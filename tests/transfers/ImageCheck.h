#pragma once
// The player's memory image seen by the outside FAT tools: fsck.fat (read-only) and mcopy.

#include <cstdint>
#include <string>
#include <vector>

namespace transfertest {

// fsck.fat -n reported no fault and proposed no change.
bool imageIsClean(const std::string& image, std::string* report = nullptr);

// The bytes of ::NAME as mcopy extracts them; `ok` false when mcopy fails.
std::vector<std::uint8_t> mcopyOut(const std::string& image, const std::string& name, bool* ok = nullptr);

// Runs a shell command; its standard output, and its exit status in `status`.
std::string runCommand(const std::string& command, int* status = nullptr);

}  // namespace transfertest
