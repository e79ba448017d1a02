// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new folder of the benchmark's own in the system's temporary folder.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace bench {

// `pattern` ends with XXXXXX, which becomes unique; throws when no folder can be made.
inline std::string makeTempFolder(const char* pattern) {
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    if (!::mkdtemp(path.data()))
        throw std::runtime_error("no temporary folder");
    return path;
}

}  // namespace bench
