// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Interrupts.h"

#include <cstring>
#include <unistd.h>

namespace cli {

namespace {

// Turns three signals into flags that the commands poll, or into a notice that the work goes on.
// The guard fills the shared variables, then installs the handler, and on its way out restores the
// old handlers before it clears the text. The flags keep their values after that, until the next
// guard resets them.
constexpr int Handled[] = {SIGINT, SIGTERM, SIGHUP};
constexpr char CancelText[] = "\ncancelling...\n";

// Shared with the signal handler, which may only touch these.
volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t cancelling = 0;
volatile std::sig_atomic_t cancelMode = 0;
const char* volatile finishText = nullptr;
volatile std::size_t finishLength = 0;

void say(const char* text, std::size_t length) {
    // write() is safe in a handler; a short or failed write only loses the notice.
    if (text && length) [[maybe_unused]]
        ssize_t written = ::write(STDERR_FILENO, text, length);
}

void onSignal(int signal) {
    // The first signal is kept for the exit status; later ones still print the notice.
    if (caught == 0)
        caught = signal;
    if (cancelMode) {
        cancelling = 1;
        // The -1 leaves out the terminating zero byte.
        say(CancelText, sizeof CancelText - 1);
    } else {
        say(finishText, finishLength);
    }
}

}  // namespace

InterruptGuard::InterruptGuard(InterruptMode mode, std::string text) : finishText_(std::move(text)) {
    if (!finishText_.empty() && finishText_.back() != '\n')
        finishText_ += '\n';
    // Starts the notice on a line of its own, below a progress bar or an echoed ^C.
    finishText_.insert(finishText_.begin(), '\n');
    caught = 0;
    cancelling = 0;
    cancelMode = mode == InterruptMode::Cancel ? 1 : 0;
    // Taken after the last edit of the string, because an insertion may move its buffer and leave
    // the handler a dead pointer.
    finishText = finishText_.c_str();
    finishLength = finishText_.size();

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarts system calls where the system allows it, so that fewer device reads and writes end
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &action, &previous_[i]);
}

InterruptGuard::~InterruptGuard() {
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &previous_[i], nullptr);
    finishText = nullptr;
    finishLength = 0;
}

int InterruptGuard::caughtSignal() { return caught; }

bool InterruptGuard::cancelRequested() { return cancelling != 0; }

}  // namespace cli
