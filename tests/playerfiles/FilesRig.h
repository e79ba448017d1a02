#pragma once
// The simulated player on a virtual clock, a request log between it and the link, and
// the recording window port, with one timeline in which the device requests and the
// window events stand in the order they happened.

#include "link/PlayerLink.h"
#include "playerfiles/PlayerFrame.h"
#include "playersim/firmware/SimulatedPlayer.h"
#include "support/RecordingChannel.h"
#include "support/RecordingFrame.h"
#include "support/TempDir.h"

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

// Puts a file straight onto a volume: `shortName11` is the stored 8.3 name (8 + 3, space
// padded), `longName` empty for none; the content is zeros.
void addFileTo(playersim::FatVolume& volume, const std::string& shortName11, const std::u16string& longName,
               std::uint32_t size);

// Replaces every occurrence of `from` by `to` (same length) in a file: how a test puts
// bytes onto an image that the volume itself refuses to write.
void patchFile(const std::string& path, const std::string& from, const std::string& to);

class FilesRig {
public:
    explicit FilesRig(const playersim::PlayerOptions& options = playersim::SimulatedPlayer::smallOptions());
    // A player on the memory images already in `folder`.
    explicit FilesRig(const std::string& folder);

    playersim::Player& player() { return sim.player(); }
    playersim::FatVolume& volume(playersim::Memory memory);

    void addFile(playersim::Memory memory, const std::string& shortName11, const std::u16string& longName,
                 std::uint32_t size);
    // Column 0 of the player file list.
    std::vector<std::string> rowNames() const;
    // Names of the files on a memory: the long name as UTF-8, else the 8.3 text.
    std::vector<std::string> volumeNames(playersim::Memory memory);
    // Selects the rows whose column 0 is one of `names`.
    void selectByName(const std::vector<std::string>& names);
    // Bytes of the bulk writes since the last clear of the timeline.
    std::vector<std::vector<std::uint8_t>> writes() const;
    void clearLogs();

    testsupport::TempDir dir;
    std::string folder;  // of the memory images: `dir` unless given
    platform::VirtualClock clock;
    playersim::SimulatedPlayer sim;
    testsupport::RecordingChannel channel;
    TimelineFrame ui;
    playerlink::PlayerLink link;
    playerfiles::PlayerFrame frame;

private:
    std::size_t writesFrom_ = 0;
};

}  // namespace filestest
