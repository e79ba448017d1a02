// SPDX-License-Identifier: GPL-3.0-or-later
// The owners of descriptors and clean-ups: a descriptor is closed exactly when its owner
// lets go of it (destruction, reset, being moved over), never when it was handed on.

#include "platform/ScopeExit.h"
#include "platform/UniqueFd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using platform::UniqueFd;

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Both ends of a fresh pipe, each in its own owner.
struct Pipe {
    UniqueFd read;
    UniqueFd write;
};
Pipe makePipe() {
    int fds[2] = {-1, -1};
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

TEST(UniqueFd, ClosesWhenItGoesButNotWhatItReleased) {
    int closedOne = -1;
    int keptOne = -1;
    {
        Pipe p = makePipe();
        closedOne = p.read.get();
        keptOne = p.write.release();
        EXPECT_FALSE(p.write);
    }
    EXPECT_FALSE(isOpen(closedOne));
    ASSERT_TRUE(isOpen(keptOne));
    ::close(keptOne);
}

TEST(UniqueFd, ResetAndMoveCloseTheDescriptorTheyReplace) {
    Pipe first = makePipe();
    Pipe second = makePipe();
    const int firstRead = first.read.get();
    const int secondRead = second.read.get();

    first.read = std::move(second.read);  // the old read end goes, the moved one stays open
    EXPECT_FALSE(isOpen(firstRead));
    EXPECT_EQ(first.read.get(), secondRead);
    EXPECT_FALSE(second.read);
    EXPECT_TRUE(isOpen(secondRead));

    UniqueFd& same = first.read;
    first.read = std::move(same);  // moved onto itself: still held
    EXPECT_TRUE(isOpen(secondRead));

    const int firstWrite = first.write.get();
    EXPECT_EQ(first.write.reset(second.write.release()), 0);
    EXPECT_FALSE(isOpen(firstWrite));
    EXPECT_TRUE(first.write);
}

TEST(UniqueFd, ResetReportsAFailedCloseAndNothingWhenEmpty) {
    UniqueFd none;
    EXPECT_EQ(none.reset(), 0);
    // A descriptor closed behind the owner's back: its close fails with EBADF.
    Pipe p = makePipe();
    ::close(p.read.get());
    errno = 0;
    EXPECT_EQ(p.read.reset(), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(p.read);
}

int leaveEarly(int& cleanUps, bool early) {
    const platform::ScopeExit count([&cleanUps] { ++cleanUps; });
    if (early)
        return 1;
    return 2;
}

TEST(ScopeExit, RunsOnEveryWayOutUnlessReleased) {
    int cleanUps = 0;
    EXPECT_EQ(leaveEarly(cleanUps, true), 1);
    EXPECT_EQ(leaveEarly(cleanUps, false), 2);
    EXPECT_EQ(cleanUps, 2);
    {
        platform::ScopeExit count([&cleanUps] { ++cleanUps; });
        count.release();
    }
    EXPECT_EQ(cleanUps, 2);
}

}  // namespace
