// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TerminalFrame.h"

#include "cli/Interrupts.h"
#include "cli/PrintableText.h"

#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cli {

using namespace playerfiles;

namespace {

// Stands in for a window: message boxes become lines of text or questions, progress becomes one
// line redrawn in place, and the player's list is kept as rows of text. Progress values are stored
// as they arrive and drawn at a limited rate. While a drawn bar is unfinished lineOpen_ is set,
// and other output first calls breakProgressLine() so that it starts on its own line.
// pumpMessages() carries a cancel request to the running operation, and from then on the bar stays
// still.
constexpr std::uint32_t RedrawIntervalMs = 100;  // at most ten redraws a second
constexpr std::uint32_t PumpingSleepStepMs = 20;
constexpr std::size_t DefaultColumns = 80;
constexpr std::size_t MinNameColumns = 12;

// A message box's text as one clear line: its leading spaces and line breaks go, and what is
// left of control characters (in the names it holds) is escaped.
std::string oneLine(const std::string& text) {
    // "Delete\n  file?" becomes "Delete file?". Escaping comes last, since printable() would
    // otherwise turn the line breaks into visible "\n".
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
    return printable(out);
}

const char* prefix(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return "error: ";
    case MessageIcon::Warning: return "warning: ";
    default: return "";
    }
}

std::size_t terminalColumns() {
    winsize size{};
    // The query fails when stderr is not a terminal, and a terminal may report zero columns; both
    // fall back to 80.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return DefaultColumns;
}

// `name` cut to `columns` characters (UTF-8 sequences kept whole), "..." marking the cut.
std::string fitName(const std::string& name, std::size_t columns) {
    std::size_t characters = 0;
    // Continuation bytes have the form 10xxxxxx, so counting the others counts characters instead
    // of bytes.
    for (unsigned char c : name)
        characters += (c & 0xC0) != 0x80;
    if (characters <= columns)
        return name;
    std::string out;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // For 12 columns, nine characters stay and the dots take three. Stopping only at a lead
        // byte keeps the last sequence whole; `columns` must be at least 3, which MinNameColumns
        // ensures.
        if ((c & 0xC0) != 0x80 && ++kept > columns - 3)
            break;
        out += name[i];
    }
    return out + "...";
}

}  // namespace

// Without an explicit choice, the bar is shown only when stderr is a terminal.
TerminalFrame::TerminalFrame(std::ostream& messages, std::optional<bool> barShown, platform::Clock& clock)
    : out_(messages), barShown_(barShown.value_or(::isatty(STDERR_FILENO) == 1)), clock_(clock) {}

void TerminalFrame::breakProgressLine() {
    if (lineOpen_)
        out_ << '\n';
    lineOpen_ = false;
}

MessageAnswer TerminalFrame::messageBox(const std::string& text, const std::string&, MessageIcon icon,
                                        MessageButtons buttons) {
    if (buttons == MessageButtons::Ok) {
        // Errors are counted before the quiet check, so a suppressed box still registers.
        if (icon == MessageIcon::Error)
            ++errors_;
        if (quietBoxes_)
            return MessageAnswer::Ok;
        breakProgressLine();
        out_ << prefix(icon) << oneLine(text) << std::endl;
        return MessageAnswer::Ok;
    }
    breakProgressLine();
    // A preset answer comes before any terminal check, so questions can be answered yes without
    // one. Quiet mode does not affect questions.
    if (questionAnswer_) {
        if (echoPresetAnswer_)
            out_ << oneLine(text) << (*questionAnswer_ ? " yes" : " no") << std::endl;
        return *questionAnswer_ ? MessageAnswer::Yes : MessageAnswer::No;
    }
    if (!::isatty(STDIN_FILENO)) {
        out_ << oneLine(text) << " no (no terminal to ask)" << std::endl;
        return MessageAnswer::No;
    }
    for (;;) {
        out_ << oneLine(text) << " [y/n] " << std::flush;
        std::string answer;
        // End of input counts as no; asking again would loop forever.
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
    fileName_.clear();
    // Lets the first update of the new transfer draw without waiting for the redraw interval.
    drawnOnce_ = false;
}

void TerminalFrame::progressFileName(const std::string& name) { fileName_ = name; }

void TerminalFrame::progressDialogMessage(ProgressCode code, long value) {
    bool force = false;
    switch (code) {
    // Totals only prepare the figures; drawing waits for a position, file number, rate or time.
    case ProgressCode::TotalRange: totalUnits_ = value; return;
    case ProgressCode::TotalPos: unitsDone_ = value; break;
    case ProgressCode::FileCount:
        fileCount_ = value;
        fileNumber_ = 1;
        return;
    case ProgressCode::FileNumber:
        fileNumber_ = value;
        force = true;
        break;  // a new file shows at once
    case ProgressCode::Rate: rateTenths_ = value; break;
    case ProgressCode::Remaining: remaining_ = value; break;
    case ProgressCode::CurrentRange:
    case ProgressCode::CurrentPos: return;  // the bar shows the whole transfer only
    }
    drawProgress(force);
}

void TerminalFrame::drawProgress(bool force) {
    if (!barShown_ || cancelling_)
        return;
    const std::uint32_t now = clock_.tickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms.
    if (!force && drawnOnce_ && now - lastDraw_ < RedrawIntervalMs)
        return;
    lastDraw_ = now;
    drawnOnce_ = true;
    ++redraws_;

    // A total of zero gives 0 percent instead of a division by zero, and a position beyond the
    // total stays at 100.
    const long percent = totalUnits_ > 0 ? std::min<long>(unitsDone_ * 100 / totalUnits_, 100) : 0;
    char figures[96];
    // The rate arrives in tenths and the time in seconds: 1234 shows as 123.4, and 3725 as
    // 01:02:05.
    std::snprintf(figures, sizeof figures, " %3ld%%  %7.1f KByte/s  %02ld:%02ld:%02ld left", percent,
                  rateTenths_ / 10.0, remaining_ / 3600, (remaining_ % 3600) / 60, remaining_ % 60);
    const std::string counter = "[" + std::to_string(fileNumber_) + "/" + std::to_string(fileCount_) + "] ";
    const std::size_t columns = terminalColumns();
    // One column stays free so that the line does not wrap, after which '\r' could not return to
    // its start. With "[1/3] " and 37 characters of figures, 80 columns leave 36 for the name.
    const std::size_t fixed = counter.size() + std::char_traits<char>::length(figures) + 1;
    const std::size_t nameColumns = columns > fixed + MinNameColumns ? columns - fixed : MinNameColumns;
    std::string line = counter + fitName(printable(fileName_), nameColumns) + figures;
    const std::size_t width = line.size();
    if (width < lastWidth_)
        line.append(lastWidth_ - width, ' ');  // clears what a longer line left
    lastWidth_ = width;
    out_ << '\r' << line << std::flush;
    lineOpen_ = true;
}

void TerminalFrame::finishProgress(bool completed) {
    if (lineOpen_ && completed && !cancelling_) {
        // The last update may have been dropped by the redraw limit, so a completed transfer is
        // forced to its full figures before the line is closed.
        unitsDone_ = totalUnits_;
        remaining_ = 0;
        drawProgress(true);
    }
    breakProgressLine();
}

void TerminalFrame::showWaitDialog(WaitDialog which) {
    breakProgressLine();
    out_ << (which == WaitDialog::Format ? "Formatting. Please wait..." : "Deleting. Please wait ...") << std::endl;
}

void TerminalFrame::pumpMessages() {
    // Cancelling works only while an operation is pumping messages and cancelCheck_ points at its
    // flag.
    if (cancelCheck_ && InterruptGuard::cancelRequested()) {
        *cancelCheck_ = 1;
        // Done on the first notice only, so that breakProgressLine() does not add an empty line.
        if (!cancelling_)
            lineOpen_ = false;  // the notice already ended the bar's line
        cancelling_ = true;
    }
}

void TerminalFrame::sleep(std::uint32_t ms) { clock_.sleep(ms); }

void TerminalFrame::sleepPumping(std::uint32_t ms) {
    const std::uint32_t start = tickCount();
    // Short steps let a cancel be noticed within about 20 ms: a 50 ms wait sleeps about 20, 20 and
    // 10. Messages are pumped once more at the end, so even a wait of zero checks for a cancel.
    while (tickCount() - start < ms) {
        pumpMessages();
        clock_.sleep(std::min<std::uint32_t>(PumpingSleepStepMs, ms - (tickCount() - start)));
    }
    pumpMessages();
}

std::string TerminalFrame::playerRowText(int row, int column) {
    // Columns 0 to 2 are name, size and type; anything outside the list reads as empty text.
    if (row < 0 || row >= playerRowCount() || column < 0 || column > 2)
        return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void TerminalFrame::deleteAllPlayerRows() {
    rows_.clear();
    // Cleared together with the rows so that no selection outlives them.
    selected_.clear();
}

void TerminalFrame::insertPlayerRow(int row, const std::string& name, const std::string& size,
                                    const std::string& type) {
    // A row number outside the list appends; one equal to the row count does so too.
    if (row < 0 || row > playerRowCount())
        row = playerRowCount();
    rows_.insert(rows_.begin() + row, {name, size, type});
}

std::string TerminalFrame::status(int pane) const {
    auto it = status_.find(pane);
    return it == status_.end() ? std::string() : it->second;
}

}  // namespace cli
