// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/LockHolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace playersim {
namespace {

// Finds a lock's holder by device and inode: ofdLockHolder() takes both from fstat, walks the
// numbered folders of /proc and has each fdinfo file searched for an OFD lock line naming that
// file. The first match ends the search. The answer is a snapshot, as the holder may exit at any
// moment.
constexpr char kLockLine[] = "lock:";
constexpr char kOfdLock[] = "OFDLCK";

// A fdinfo lock line names its file as MAJOR:MINOR:INODE, the device numbers in hex:
//   lock:	1: OFDLCK ADVISORY  WRITE -1 fe:00:10953003 0 EOF
bool namesFile(const std::string& line, unsigned major, unsigned minor, unsigned long inode) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        unsigned ma = 0, mi = 0;
        unsigned long ino = 0;
        // Only a word with all three parts counts: "1:" fails, while "fe:00:10953003" gives 254, 0
        // and 10953003.
        if (std::sscanf(word.c_str(), "%x:%x:%lu", &ma, &mi, &ino) == 3)
            return ma == major && mi == minor && ino == inode;
    }
    return false;
}

bool holdsOfdLock(const std::filesystem::path& fdinfo, unsigned major, unsigned minor, unsigned long inode) {
    // A file that cannot be opened yields no lines and so counts as holding no lock.
    std::ifstream in(fdinfo);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kLockLine, 0) == 0 && line.find(kOfdLock) != std::string::npos &&
            namesFile(line, major, minor, inode))
            return true;
    return false;
}

std::optional<pid_t> pidOf(const std::string& name) {
    // Skips names such as "self" and "meminfo", and keeps std::stol from throwing on text that is
    // not a number.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<pid_t>(std::stol(name));
}

}  // namespace

std::optional<pid_t> ofdLockHolder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    const unsigned major = ::major(st.st_dev), minor = ::minor(st.st_dev);
    const auto inode = static_cast<unsigned long>(st.st_ino);

    namespace fs = std::filesystem;
    std::error_code ec;
    // Processes come and go while we look: whatever cannot be read is passed over.
    for (fs::directory_iterator proc("/proc", ec), end; !ec && proc != end; proc.increment(ec)) {
        const auto pid = pidOf(proc->path().filename().string());
        if (!pid)
            continue;
        // Kept apart from `ec`, so an unreadable fdinfo folder ends the scan of this process only,
        // not the walk over /proc.
        std::error_code fdEc;
        for (fs::directory_iterator info(proc->path() / "fdinfo", fdEc), last; !fdEc && info != last;
             info.increment(fdEc))
            if (holdsOfdLock(info->path(), major, minor, inode))
                return pid;
    }
    return std::nullopt;
}

}  // namespace playersim
