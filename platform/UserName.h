// SPDX-License-Identifier: GPL-3.0-or-later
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

// " (held by user NAME (UID))" when `path`, or the folder it would be made in when
// nothing is there yet, is another user's; empty otherwise. For messages about a path
// that cannot be used: another user's is the usual reason.
std::string heldBy(const std::string& path);

}  // namespace platform
