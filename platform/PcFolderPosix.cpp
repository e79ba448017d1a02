// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PcFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <utility>

namespace platform {

namespace {

// Lists a folder by walking its entries with readdir, settling each from its entry type where
// possible and asking the file system only for the rest. The three public functions share
// openFolder, whose owning pointer closes the folder on every return, and an unreadable folder
// yields an empty or false answer. Status calls go through the open folder's descriptor, so bare
// entry names suffice.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using OpenDir = std::unique_ptr<DIR, DirCloser>;

OpenDir openFolder(const std::string& folder) { return OpenDir(::opendir(folder.c_str())); }

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Whether the entry is a folder, following a link; the entry's type from the folder read
// answers without asking the file system again where it is known.
bool isFolder(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_DIR)
        return true;
    // Only a link or an unknown type needs a status call; some file systems report every entry as
    // unknown.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat status {};
    // Flags of 0 make fstatat follow the link, so a link to a folder counts and a dangling one
    // does not.
    return ::fstatat(::dirfd(dir), entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// The regular file at `path` (relative to the open folder `at`, or a full path with
// AT_FDCWD), given the name `name`.
std::optional<PcFolderFile> fileAt(int at, const char* path, const char* name) {
    struct statx status {};
    if (::statx(at, path, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &status) != 0 ||
        !S_ISREG(status.stx_mode))
        return std::nullopt;  // vanished, a link that leads nowhere, a socket, a folder behind a link
    PcFolderFile file;
    file.name = name;
    file.size = status.stx_size;
    file.writtenSeconds = status.stx_mtime.tv_sec;
    file.accessedSeconds = status.stx_atime.tv_sec;
    file.createdSeconds = (status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime.tv_sec : 0;
    file.readOnly = (status.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return file;
}

}  // namespace

std::vector<PcFolderFile> readPcFolderFiles(const std::string& folder,
                                            const std::function<bool(std::string_view)>& wanted) {
    std::vector<PcFolderFile> files;
    const OpenDir dir = openFolder(folder);
    if (!dir)
        return files;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_type == DT_DIR || isDotOrDotDot(entry->d_name) || !wanted(entry->d_name))
            continue;
        if (std::optional<PcFolderFile> file = fileAt(::dirfd(dir.get()), entry->d_name, entry->d_name))
            files.push_back(std::move(*file));
    }
    return files;
}

std::optional<PcFolderFile> readPcFolderFile(const std::string& folder, const std::string& name) {
    const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
    return fileAt(AT_FDCWD, path.c_str(), name.c_str());
}

std::vector<std::string> readPcSubfolders(const std::string& folder) {
    std::vector<std::string> names;
    const OpenDir dir = openFolder(folder);
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get()))
        if (!isDotOrDotDot(entry->d_name) && isFolder(dir.get(), *entry))
            names.emplace_back(entry->d_name);
    return names;
}

bool pcFolderHasSubfolder(const std::string& folder, bool includeHidden) {
    const OpenDir dir = openFolder(folder);
    if (!dir)
        return false;
    // isFolder stands last, as it alone may need a status call.
    while (const dirent* entry = ::readdir(dir.get()))
        if (!isDotOrDotDot(entry->d_name) && (includeHidden || entry->d_name[0] != '.') && isFolder(dir.get(), *entry))
            return true;
    return false;
}

}  // namespace platform
