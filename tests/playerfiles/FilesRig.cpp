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
    if (e.kind == ChannelEvent::Write && e.bytes.size() >= 6 && e.bytes[0] == '#' && e.bytes[3] == ':') {
        text += ' ';
        text += static_cast<char>(e.bytes[4]);
        if (e.bytes[4] == 'M' || e.bytes[4] == 'S')
            text += static_cast<char>(e.bytes[5]);
    }
    if (e.kind != ChannelEvent::Close && !e.ok)
        text += " failed";
    return text;
}

}  // namespace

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

void TimelineFrame::flushRequests() {
    for (; seen_ < channel_.events.size(); ++seen_)
        timeline_.push_back(requestText(channel_.events[seen_]));
}

void TimelineFrame::note(const std::string& event) {
    flushRequests();
    timeline_.push_back(event);
}

std::vector<std::string> TimelineFrame::timeline() {
    flushRequests();
    return timeline_;
}

void TimelineFrame::clearTimeline() {
    flushRequests();
    timeline_.clear();
}

FilesRig::FilesRig(const playersim::PlayerOptions& options)
    : folder(dir.path()), sim(folder, options, clock), channel(sim.channel()), ui(clock, channel),
      link(channel, [this] { ui.armPollTimer(); }), frame(link, ui, platform::EnglishLanguageId) {}

FilesRig::FilesRig(const std::string& imagesFolder)
    : folder(imagesFolder), sim(folder, playersim::SimulatedPlayer::smallOptions(), clock), channel(sim.channel()),
      ui(clock, channel), link(channel, [this] { ui.armPollTimer(); }), frame(link, ui, platform::EnglishLanguageId) {}

void patchFile(const std::string& path, const std::string& from, const std::string& to) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int found = 0;
    file.clear();
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
        file.seekp(static_cast<std::streamoff>(at));
        file.write(to.data(), static_cast<std::streamsize>(to.size()));
        ++found;
    }
    if (found == 0 || from.size() != to.size())
        throw std::runtime_error("nothing to patch in " + path);
}

playersim::FatVolume& FilesRig::volume(playersim::Memory memory) {
    playersim::FatVolume* v = sim.player().volume(memory);
    if (!v)
        throw std::runtime_error("no such memory in the player");
    return *v;
}

void FilesRig::addFile(playersim::Memory memory, const std::string& shortName11, const std::u16string& longName,
                       std::uint32_t size) {
    addFileTo(volume(memory), shortName11, longName, size);
}

void addFileTo(playersim::FatVolume& volume, const std::string& shortName11, const std::u16string& longName,
               std::uint32_t size) {
    playersim::FatNewFile file;
    for (std::size_t i = 0; i < 11; ++i)
        file.shortName[i] = static_cast<std::uint8_t>(i < shortName11.size() ? shortName11[i] : ' ');
    file.longName.assign(longName.begin(), longName.end());
    file.size = size;
    std::string error;
    auto writer = volume.beginFile(file, &error);
    if (!writer)
        throw std::runtime_error("cannot add a file: " + error);
    const std::vector<std::uint8_t> zeros(65536, 0);
    for (std::uint32_t done = 0; done < size;) {
        const std::uint32_t part = std::min<std::uint32_t>(size - done, static_cast<std::uint32_t>(zeros.size()));
        if (!writer->append(zeros.data(), part, &error))
            throw std::runtime_error("cannot write a file: " + error);
        done += part;
    }
    if (!writer->commit(&error))
        throw std::runtime_error("cannot commit a file: " + error);
}

std::vector<std::string> FilesRig::rowNames() const {
    std::vector<std::string> names;
    for (const auto& row : ui.rows)
        names.push_back(row[0]);
    return names;
}

std::vector<std::string> FilesRig::volumeNames(playersim::Memory memory) {
    return testsupport::volumeDisplayNames(volume(memory));
}

void FilesRig::selectByName(const std::vector<std::string>& names) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < ui.rows.size(); ++i)
        for (const auto& name : names)
            if (ui.rows[i][0] == name)
                rows.push_back(static_cast<int>(i));
    if (rows.size() != names.size())
        throw std::runtime_error("a name to select is not in the list");
    ui.selectPlayerRows(rows);
}

std::vector<std::vector<std::uint8_t>> FilesRig::writes() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t i = writesFrom_; i < channel.events.size(); ++i)
        if (channel.events[i].kind == ChannelEvent::Write)
            out.push_back(channel.events[i].bytes);
    return out;
}

void FilesRig::clearLogs() {
    ui.clearTimeline();
    ui.events.clear();
    ui.boxes.clear();
    ui.armCount = 0;
    ui.timerRunning = false;
    writesFrom_ = channel.events.size();
}

}  // namespace filestest
