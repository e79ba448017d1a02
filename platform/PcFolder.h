// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC folder reads of the explorer views: the files of a folder with their status, and
// its subfolders, each folder read in one pass. Links are followed, as the views show what
// a link leads to; "." and ".." are never given.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PcFolderFile {
    std::string name;  // as the file system gives it
    std::uint64_t size = 0;
    std::int64_t writtenSeconds = 0;   // since 1970-01-01 UTC
    std::int64_t accessedSeconds = 0;  // since 1970-01-01 UTC
    std::int64_t createdSeconds = 0;   // since 1970-01-01 UTC; 0 where the file system keeps none
    bool readOnly = false;             // nobody may write it (no write permission bit)
};

// The regular files of `folder` whose names `wanted` accepts, in the order the file system
// gives them; each accepted file is asked for its status once. A folder that cannot be
// read gives none.
std::vector<PcFolderFile> readPcFolderFiles(const std::string& folder,
                                            const std::function<bool(std::string_view)>& wanted);

// The file `name` of `folder` as readPcFolderFiles gives it; nothing when it is not there
// or not a regular file.
std::optional<PcFolderFile> readPcFolderFile(const std::string& folder, const std::string& name);

// The names of the folders in `folder`, in the order the file system gives them.
std::vector<std::string> readPcSubfolders(const std::string& folder);

// Whether `folder` holds a folder (with `includeHidden` false, one whose name does not start
// with '.'): the read stops at the first one.
bool pcFolderHasSubfolder(const std::string& folder, bool includeHidden = true);

}  // namespace platform
