#include "cli/TerminalFrame.h"

#include "platform/Clock.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace cli {

using namespace playerfiles;

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
    // A second Ctrl-C ends the program the usual way.
    std::signal(SIGINT, SIG_DFL);
}

// A message box's text as one clear line: its leading spaces and line breaks go.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
            continue;
        }
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

const char* prefix(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return "error: ";
    case MessageIcon::Warning: return "warning: ";
    default: return "";
    }
}

}  // namespace

void TerminalFrame::catchInterrupt() {
    interrupted = 0;
    std::signal(SIGINT, onInterrupt);
}

void TerminalFrame::releaseInterrupt() { std::signal(SIGINT, SIG_DFL); }

MessageAnswer TerminalFrame::messageBox(const std::string& text, const std::string&, MessageIcon icon,
                                        MessageButtons buttons) {
    if (progressShown_)
        std::cerr << '\n';
    if (buttons == MessageButtons::Ok) {
        if (icon == MessageIcon::Error)
            ++errors_;
        std::cerr << prefix(icon) << oneLine(text) << std::endl;
        return MessageAnswer::Ok;
    }
    if (questionAnswer_) {
        std::cerr << oneLine(text) << (*questionAnswer_ ? " yes" : " no") << std::endl;
        return *questionAnswer_ ? MessageAnswer::Yes : MessageAnswer::No;
    }
    if (!::isatty(STDIN_FILENO)) {
        std::cerr << oneLine(text) << " no (no terminal to ask)" << std::endl;
        return MessageAnswer::No;
    }
    for (;;) {
        std::cerr << oneLine(text) << " [y/n] " << std::flush;
        std::string answer;
        if (!std::getline(std::cin, answer))
            return MessageAnswer::No;
        if (answer == "y" || answer == "Y" || answer == "yes")
            return MessageAnswer::Yes;
        if (answer == "n" || answer == "N" || answer == "no")
            return MessageAnswer::No;
    }
}

void TerminalFrame::createProgressDialog() {
    fileCount_ = fileNumber_ = totalUnits_ = unitsDone_ = rateTenths_ = remaining_ = 0;
    progressShown_ = false;
}

void TerminalFrame::progressDialogMessage(int code, long value) {
    switch (code) {
    case 3: totalUnits_ = value; break;
    case 4: unitsDone_ = value; break;
    case 5: fileCount_ = value; fileNumber_ = 1; break;
    case 6: fileNumber_ = value; break;
    case 7: rateTenths_ = value; break;
    case 8: remaining_ = value; break;
    default: return;
    }
    drawProgress();
}

void TerminalFrame::drawProgress() {
    if (!::isatty(STDERR_FILENO))
        return;
    const long percent = totalUnits_ > 0 ? unitsDone_ * 100 / totalUnits_ : 0;
    char line[160];
    std::snprintf(line, sizeof line, "\rfile %ld / %ld  %3ld%%  %7.1f KByte/s  %02ld:%02ld:%02ld remaining ",
                  fileNumber_, fileCount_, percent > 100 ? 100 : percent, rateTenths_ / 10.0, remaining_ / 3600,
                  (remaining_ % 3600) / 60, remaining_ % 60);
    std::cerr << line << std::flush;
    progressShown_ = true;
}

void TerminalFrame::destroyProgressDialog() {
    if (progressShown_)
        std::cerr << '\n';
    progressShown_ = false;
}

void TerminalFrame::showWaitDialog(WaitDialog which) {
    std::cerr << (which == WaitDialog::Format ? "Formatting. Please wait..." : "Deleting. Please wait ...")
              << std::endl;
}

void TerminalFrame::pumpMessages() {
    if (interrupted && cancelCheck_) {
        *cancelCheck_ = 1;
        interrupted = 0;
    }
}

void TerminalFrame::sleep(std::uint32_t ms) { platform::SystemClock::instance().sleep(ms); }

void TerminalFrame::sleepPumping(std::uint32_t ms) {
    const std::uint32_t start = tickCount();
    while (tickCount() - start < ms) {
        pumpMessages();
        platform::SystemClock::instance().sleep(std::min<std::uint32_t>(20, ms - (tickCount() - start)));
    }
    pumpMessages();
}

std::uint32_t TerminalFrame::tickCount() { return platform::SystemClock::instance().tickCount(); }

std::string TerminalFrame::playerRowText(int row, int column) {
    if (row < 0 || row >= playerRowCount() || column < 0 || column > 2)
        return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void TerminalFrame::deleteAllPlayerRows() {
    rows_.clear();
    selected_.clear();
}

void TerminalFrame::insertPlayerRow(int row, const std::string& name, const std::string& size,
                                    const std::string& type) {
    if (row < 0 || row > playerRowCount())
        row = playerRowCount();
    rows_.insert(rows_.begin() + row, {name, size, type});
}

std::string TerminalFrame::status(int pane) const {
    auto it = status_.find(pane);
    return it == status_.end() ? std::string() : it->second;
}

}  // namespace cli
