// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RecordingFrame.h"

namespace testsupport {

using namespace playerfiles;

namespace {
// Plays the application's window for code under test, writing calls as text lines and keeping the
// latest state in plain fields. Some calls, such as progress range and position, arming the timer
// and editing rows, change fields without adding a line. Message boxes take their reply from the
// answer queue, and both kinds of sleep move the shared virtual clock. A test can step into a
// running operation through the onPump hook, which pumpMessages and sleepPumping run.
const char* iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return "error";
    case MessageIcon::Information: return "information";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Question: return "question";
    case MessageIcon::None: return "none";
    }
    return "?";
}
}  // namespace

MessageAnswer RecordingFrame::messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                         MessageButtons buttons) {
    boxes.push_back({text, caption, icon, buttons});
    events.push_back(std::string("box ") + iconName(icon) + " " + text);
    // Returns before the queue is touched, so an Ok box shown between two questions uses up no
    // queued answer.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (answers.empty())
        return MessageAnswer::Yes;
    MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
}

void RecordingFrame::setStatusText(int pane, const std::string& text) {
    // Only the latest text of a pane is kept here; the earlier ones remain in the events.
    status_[pane] = text;
    events.push_back("status " + std::to_string(pane) + " " + text);
}

void RecordingFrame::setProgressRange(int low, int high) {
    progressLow = low;
    progressHigh = high;
}

void RecordingFrame::setProgressPos(int position) { progressPos_ = position; }

void RecordingFrame::createProgressDialog() {
    progressDialogOpen = true;
    events.push_back("progress dialog create");
}

void RecordingFrame::progressDialogMessage(ProgressCode code, long value) {
    lastDialogValue[code] = value;
    events.push_back("progress " + std::to_string(progressCodeNumber(code)) + " " + std::to_string(value));
}

void RecordingFrame::destroyProgressDialog() {
    progressDialogOpen = false;
    events.push_back("progress dialog destroy");
}

void RecordingFrame::showWaitDialog(WaitDialog which) {
    // Any value other than Delete is written as format, here and when hiding.
    events.push_back(which == WaitDialog::Delete ? "wait show delete" : "wait show format");
}

void RecordingFrame::hideWaitDialog(WaitDialog which) {
    events.push_back(which == WaitDialog::Delete ? "wait hide delete" : "wait hide format");
}

void RecordingFrame::armPollTimer() {
    // Arming adds no event line. The count is not reset by killPollTimer, so it still tells how
    // often the timer was armed after it has stopped.
    ++armCount;
    timerRunning = true;
}

void RecordingFrame::killPollTimer() {
    timerRunning = false;
    events.push_back("timer kill");
}

void RecordingFrame::setCommandsLocked(bool locked) { events.push_back(locked ? "commands lock" : "commands unlock"); }

void RecordingFrame::setMemoryButtonsEnabled(bool enabled) {
    events.push_back(enabled ? "memory buttons enable" : "memory buttons disable");
}

void RecordingFrame::pumpMessages() {
    // Calling an empty std::function would throw, so a test without a hook simply pumps nothing.
    if (onPump)
        onPump();
}

void RecordingFrame::sleep(std::uint32_t ms) {
    events.push_back("sleep " + std::to_string(ms));
    clock_.sleep(ms);
}

void RecordingFrame::sleepPumping(std::uint32_t ms) {
    events.push_back("sleep pumping " + std::to_string(ms));
    // The hook runs after the event line and before the clock moves: lines it causes follow the
    // sleep line, and it still sees the time at which the wait began.
    pumpMessages();
    clock_.sleep(ms);
}

std::string RecordingFrame::playerRowText(int row, int column) {
    // Columns are 0 name, 1 size and 2 type. The negative test must come before the cast, which
    // would turn -1 into a huge index.
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 || column > 2)
        return {};
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void RecordingFrame::deleteAllPlayerRows() {
    rows.clear();
    // The selection holds row indexes, which mean nothing once the rows are gone.
    selectedRows.clear();
}

void RecordingFrame::insertPlayerRow(int row, const std::string& name, const std::string& size,
                                     const std::string& type) {
    // A row equal to the count is a valid insert at the end. With 3 rows, both -1 and 7 become 3
    // and append. Indexes already in selectedRows are not shifted.
    if (row < 0 || row > static_cast<int>(rows.size()))
        row = static_cast<int>(rows.size());
    rows.insert(rows.begin() + row, {name, size, type});
}

void RecordingFrame::selectPlayerRows(const std::vector<int>& rowsToSelect) { selectedRows = rowsToSelect; }

void RecordingFrame::refillPcList() { events.push_back("pc list refill"); }

void RecordingFrame::stopPreview() { events.push_back("preview stop"); }

std::vector<std::string> RecordingFrame::eventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0)
            out.push_back(e);
    return out;
}

std::vector<std::string> RecordingFrame::boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes)
        texts.push_back(b.text);
    return texts;
}

std::string RecordingFrame::status(int pane) const {
    auto it = status_.find(pane);
    // Uses find because operator[] would add an entry and cannot be called in a const method.
    return it == status_.end() ? std::string() : it->second;
}

}  // namespace testsupport
