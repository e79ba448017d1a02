// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The raw channel baseline in a process of its own, as the simulated player is: a child
// process that serves the socket with TrivialPeer (every request answered at once) until
// it is told to stop. A peer thread inside the measuring process would be cheaper per
// request than any peer process can be, and would flatter the baseline.

#include "bench/support/TrivialPeer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

class RawPeerProcess {
public:
    // Starts the peer on `path`; `inChild` runs first in the child (say, to pin it to a CPU).
    explicit RawPeerProcess(std::string path, const std::function<void()>& inChild = {}) : path_(std::move(path)) {
        int ready[2];
        if (::pipe(ready) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(ready[0]);
            if (inChild)
                inChild();
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            ::sigprocmask(SIG_BLOCK, &term, nullptr);
            {
                TrivialPeer peer(path_);
                const char byte = 'r';
                (void)!::write(ready[1], &byte, 1);
                int signal = 0;
                ::sigwait(&term, &signal);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (!started)
            throw std::runtime_error("the raw peer did not start on " + path_);
    }
    ~RawPeerProcess() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    RawPeerProcess(const RawPeerProcess&) = delete;
    RawPeerProcess& operator=(const RawPeerProcess&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    pid_t pid_ = -1;
};

}  // namespace bench
