// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated player on a virtual clock, a request log between it and the link, and
// the recording window port, with one timeline in which the device requests and the
// window events stand in the order they happened.

#include "support/PlayerRig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace filestest {

// The recording port that also writes its events into the rig's timeline, after the
// device requests made before them.
class TimelineFrame : public testsupport::RecordingFrame {
public:
    TimelineFrame(platform::VirtualClock& clock, testsupport::RecordingChannel& channel)
        : RecordingFrame(clock), channel_(channel) {}

    playerfiles::MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                          playerfiles::MessageIcon icon, playerfiles::MessageButtons buttons) override;
    void setStatusText(int pane, const std::string& text) override;
    void showWaitDialog(playerfiles::WaitDialog which) override;
    void hideWaitDialog(playerfiles::WaitDialog which) override;
    void armPollTimer() override;
    void killPollTimer() override;
    void setCommandsLocked(bool locked) override;
    void setMemoryButtonsEnabled(bool enabled) override;
    void sleep(std::uint32_t ms) override;
    void sleepPumping(std::uint32_t ms) override;

    // Requests and events since the last clear: "open", "start", "write 64 MG", "read 640",
    // "sleep 100", "status 3 Processing", ...; a failed request ends with " failed".
    std::vector<std::string> timeline();
    void clearTimeline();

private:
    void flushRequests();
    void note(const std::string& event);

    testsupport::RecordingChannel& channel_;
    std::size_t seen_ = 0;
    std::vector<std::string> timeline_;
};

// Replaces every occurrence of `from` by `to` (same length) in a file: how a test puts
// bytes onto an image that the volume itself refuses to write.
void patchFile(const std::string& path, const std::string& from, const std::string& to);

class FilesRig : public testsupport::PlayerRig<TimelineFrame> {
public:
    explicit FilesRig(const playersim::PlayerOptions& options = playersim::SimulatedPlayer::smallOptions());
    // A player on the memory images already in `folder`.
    explicit FilesRig(const std::string& folder);

    // Puts a file of `size` zero bytes onto a memory.
    void addFile(playersim::Memory memory, const std::string& shortName11, const std::u16string& longName,
                 std::uint32_t size);
    // Names of the files on a memory: the long name as UTF-8, else the 8.3 text.
    std::vector<std::string> volumeNames(playersim::Memory memory);
    // Bytes of the bulk writes since the last clear of the logs.
    std::vector<std::vector<std::uint8_t>> writes() const;
    void clearLogs();

private:
    std::size_t writesFrom_ = 0;
};

}  // namespace filestest
