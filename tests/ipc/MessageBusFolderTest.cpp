// SPDX-License-Identifier: GPL-3.0-or-later
// The folder of the bus's sockets: made private, made private again, and refused when it
// is a link, not a folder, or another user's, saying which (and whose).

#include "ipc/MessageBusSocket.h"
#include "support/TempDir.h"

#include <QString>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using ipc::bussocket::preparePrivateFolder;

namespace {

constexpr mode_t PrivateMode = 0700;
constexpr mode_t OpenMode = 0755;
constexpr uid_t NobodyId = 65534;

// lstat looks at the path itself, so a link gives no mode even when it leads to a folder. The mask
// 07777 keeps the set-id and sticky bits, so a folder with one of them set does not compare equal
// to 0700.
std::optional<mode_t> folderMode(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return st.st_mode & 07777;
}

}  // namespace

TEST(MessageBusFolder, ItIsMadePrivateAndRefusedWhenNotPlainlyThisUsersOwn) {
    testsupport::TempDir dir;
    const std::string privateFolder = dir.file("private");
    struct Case {
        const char* what;
        // Runs before the folder is checked and puts in place whatever the case wants found at
        // that path; "missing" leaves it empty.
        std::function<void(const std::string&)> prepare;
        bool usable;
        bool needsRoot;
        const char* problem;  // what the refusal says after the folder's path
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, true, false, ""},
        {"open to others", [](const std::string& p) { ::mkdir(p.c_str(), OpenMode); }, true, false, ""},
        {"a link to a private folder",
         [&](const std::string& p) {
             ::mkdir(privateFolder.c_str(), PrivateMode);
             // The link's target is this user's own folder with mode 0700, so only the link itself
             // can be the reason for the refusal.
             [[maybe_unused]] int r = ::symlink(privateFolder.c_str(), p.c_str());
         },
         false, false, " is a link, not a folder"},
        {"a file", [](const std::string& p) { std::ofstream(p) << "x"; }, false, false, " is not a folder"},
        {"another user's",
         [](const std::string& p) {
             ::mkdir(p.c_str(), PrivateMode);
             // Giving a folder away takes root. Its mode is already private, which leaves the
             // owner as the one thing wrong.
             [[maybe_unused]] int r = ::chown(p.c_str(), NobodyId, NobodyId);
         },
         false, true, " belongs to user nobody (65534)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::getuid() != 0)
            continue;
        // A new name for each case that runs (bus0, bus1 and so on), so nothing left by one case
        // is found by the next.
        const std::string folder = dir.file("bus" + std::to_string(n++));
        c.prepare(folder);
        QString problem;
        EXPECT_EQ(preparePrivateFolder(QString::fromStdString(folder), &problem), c.usable);
        if (c.usable) {
            EXPECT_EQ(folderMode(folder), PrivateMode);
        }
        // On success the problem text must stay empty.
        EXPECT_EQ(problem.toStdString(), c.usable ? "" : folder + c.problem);
    }
}
