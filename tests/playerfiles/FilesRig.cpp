// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilesRig.h"

#include "platform/CodePage.h"
#include "platform/LanguageId.h"
#include "support/VolumeNames.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace filestest {

using namespace playerfiles;
using testsupport::ChannelEvent;

namespace {

// "write 64 MG": the command letters of a command packet ('#', 0, n, ':' then the
// command): byte 4, and byte 5 after a memory letter.
std::string requestText(const ChannelEvent& e) {
    std::string text = e.brief();
    // The size check comes first so that bytes 4 and 5 can be read. A packet '#', 0, n, ':', 'M',
    // 'F' adds " MF" to the brief text, while one with 'F' at byte 4 adds only " F". Writes
    // without this header keep the brief text alone.
    if (e.kind == ChannelEvent::Write && e.bytes.size() >= 6 && e.bytes[0] == '#' && e.bytes[3] == ':') {
        text += ' ';
        text += static_cast<char>(e.bytes[4]);
        if (e.bytes[4] == 'M' || e.bytes[4] == 'S')
            text += static_cast<char>(e.bytes[5]);
    }
    // A close is listed as plain "close" even when its ok flag is false, so expected timelines
    // never contain "close failed".
    if (e.kind != ChannelEvent::Close && !e.ok)
        text += " failed";
    return text;
}

}  // namespace

// Each override notes its event before calling the base. Whatever the base call sets off, such as
// a request made from a hook, therefore lands after the event in the timeline.
MessageAnswer TimelineFrame::messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                        MessageButtons buttons) {
    note("box " + text);
    return RecordingFrame::messageBox(text, caption, icon, buttons);
}

void TimelineFrame::setStatusText(int pane, const std::string& text) {
    note("status " + std::to_string(pane) + " " + text);
    RecordingFrame::setStatusText(pane, text);
}

void TimelineFrame::showWaitDialog(WaitDialog which) {
    // Any value other than Delete is written as "format", so a third kind of wait dialog would
    // need its own text here.
    note(which == WaitDialog::Delete ? "wait show delete" : "wait show format");
    RecordingFrame::showWaitDialog(which);
}

void TimelineFrame::hideWaitDialog(WaitDialog which) {
    note(which == WaitDialog::Delete ? "wait hide delete" : "wait hide format");
    RecordingFrame::hideWaitDialog(which);
}

void TimelineFrame::armPollTimer() {
    note("timer arm");
    RecordingFrame::armPollTimer();
}

void TimelineFrame::killPollTimer() {
    note("timer kill");
    RecordingFrame::killPollTimer();
}

void TimelineFrame::setCommandsLocked(bool locked) {
    note(locked ? "commands lock" : "commands unlock");
    RecordingFrame::setCommandsLocked(locked);
}

void TimelineFrame::setMemoryButtonsEnabled(bool enabled) {
    note(enabled ? "memory buttons enable" : "memory buttons disable");
    RecordingFrame::setMemoryButtonsEnabled(enabled);
}

void TimelineFrame::sleep(std::uint32_t ms) {
    note("sleep " + std::to_string(ms));
    RecordingFrame::sleep(ms);
}

void TimelineFrame::sleepPumping(std::uint32_t ms) {
    note("sleep pumping " + std::to_string(ms));
    RecordingFrame::sleepPumping(ms);
}

// Turns the channel events not yet seen into text, once each. seen_ is an index into
// channel_.events, so that log may only grow while this frame lives; emptying it would make later
// requests go unlisted.
void TimelineFrame::flushRequests() {
    for (; seen_ < channel_.events.size(); ++seen_)
        timeline_.push_back(requestText(channel_.events[seen_]));
}

void TimelineFrame::note(const std::string& event) {
    // Requests reach the timeline only when something flushes them. Doing it before the push puts
    // the requests made earlier ahead of this event.
    flushRequests();
    timeline_.push_back(event);
}

std::vector<std::string> TimelineFrame::timeline() {
    // Picks up requests made after the last window event, which no note() has flushed yet.
    flushRequests();
    return timeline_;
}

void TimelineFrame::clearTimeline() {
    // Without this flush, requests made before the clear would still count as unseen and turn up
    // at the head of the next timeline.
    flushRequests();
    timeline_.clear();
}

namespace {

// Builds the whole setup in one expression, because the base class must receive it in the
// initializer list, before a constructor body could fill the fields.
testsupport::PlayerRig<TimelineFrame>::Setup filesSetup(const playersim::PlayerOptions& options,
                                                        const std::string& imagesFolder) {
    testsupport::PlayerRig<TimelineFrame>::Setup setup;
    setup.options = options;
    setup.imagesFolder = imagesFolder;
    return setup;
}

}  // namespace

FilesRig::FilesRig(const playersim::PlayerOptions& options) : PlayerRig(filesSetup(options, "")) {}

FilesRig::FilesRig(const std::string& imagesFolder)
    : PlayerRig(filesSetup(playersim::SimulatedPlayer::smallOptions(), imagesFolder)) {}

void patchFile(const std::string& path, const std::string& from, const std::string& to) {
    // Opening for both reading and writing keeps the existing contents and does not create a
    // missing file. Binary mode keeps the offsets found in memory equal to the offsets in the
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int found = 0;
    file.clear();
    // The search runs over the copy read beforehand, so bytes just written are never matched
    // again. Stepping by one also finds overlapping matches: "aa" in "aaa" is found at 0 and at 1.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
        file.seekp(static_cast<std::streamoff>(at));
        file.write(to.data(), static_cast<std::streamsize>(to.size()));
        ++found;
    }
    if (found == 0 || from.size() != to.size())
        throw std::runtime_error("nothing to patch in " + path);
}

void FilesRig::addFile(playersim::Memory memory, const std::string& shortName11, const std::u16string& longName,
                       std::uint32_t size) {
    testsupport::putZeroFileOn(volume(memory), shortName11, longName, size);
}

std::vector<std::string> FilesRig::volumeNames(playersim::Memory memory) {
    return testsupport::volumeDisplayNames(volume(memory));
}

// Collects the raw bytes of write events from writesFrom_ onward, failed writes included, since
// only the kind is checked.
std::vector<std::vector<std::uint8_t>> FilesRig::writes() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t i = writesFrom_; i < channel.events.size(); ++i)
        if (channel.events[i].kind == ChannelEvent::Write)
            out.push_back(channel.events[i].bytes);
    return out;
}

void FilesRig::clearLogs() {
    ui.clearTimeline();
    clearWindowLog();
    // The channel's log is left whole and only the start index moves to its end, because the
    // frame's seen_ indexes the same log.
    writesFrom_ = channel.events.size();
}

}  // namespace filestest
