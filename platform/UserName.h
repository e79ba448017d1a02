#pragma once
// Names a user for messages about something another user holds.

#include <string>
#include <sys/types.h>

namespace platform {

// "user NAME (UID)", or "user UID" when the system does not know the name.
std::string userName(uid_t uid);

// The owner of `path` itself (a link is not followed), named as above; empty when there
// is nothing at `path` or it belongs to this user.
std::string otherOwnerOf(const std::string& path);

}  // namespace platform
