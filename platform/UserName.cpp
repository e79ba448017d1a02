// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserName.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
// Looks up who owns a path and words it for a message, with an empty string meaning there is
// nothing to report. heldBy builds on otherOwnerOf, which builds on userName.
constexpr std::size_t PasswdBufferBytes = 16384;
}  // namespace

std::string userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(PasswdBufferBytes);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return "user " + std::string(found->pw_name) + " (" + std::to_string(uid) + ")";
    return "user " + std::to_string(uid);
}

std::string otherOwnerOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid == ::getuid())
        return {};
    return userName(st.st_uid);
}

std::string heldBy(const std::string& path) {
    std::string owner = otherOwnerOf(path);
    struct stat st {};
    // An empty owner can mean "ours" or "nothing there"; only the latter moves on to the parent
    // folder: "/a/b" asks "/a", "/a" asks "/", "a" asks ".".
    if (owner.empty() && ::lstat(path.c_str(), &st) != 0) {
        const std::size_t slash = path.rfind('/');
        owner = otherOwnerOf(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
    }
    return owner.empty() ? std::string() : " (held by " + owner + ")";
}

}  // namespace platform
