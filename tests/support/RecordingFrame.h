// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording FrameServices of the tests: every call is kept as one line of text in
// `events`, waits advance a virtual clock instead of waiting, message boxes are answered
// from a queue, and the player file list and the PC selection are plain tables.

#include "platform/Clock.h"
#include "playerfiles/FrameServices.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ShownBox {
    std::string text;
    std::string caption;
    playerfiles::MessageIcon icon;
    playerfiles::MessageButtons buttons;
};

class RecordingFrame : public playerfiles::FrameServices {
public:
    explicit RecordingFrame(platform::VirtualClock& clock) : clock_(clock) {}

    playerfiles::MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                          playerfiles::MessageIcon icon, playerfiles::MessageButtons buttons) override;
    void setStatusText(int pane, const std::string& text) override;
    void setProgressRange(int low, int high) override;
    void setProgressPos(int position) override;
    int progressPos() override { return progressPos_; }
    void createProgressDialog() override;
    void progressDialogMessage(playerfiles::ProgressCode code, long value) override;
    void destroyProgressDialog() override;
    void showWaitDialog(playerfiles::WaitDialog which) override;
    void hideWaitDialog(playerfiles::WaitDialog which) override;
    void armPollTimer() override;
    void killPollTimer() override;
    void setCommandsLocked(bool locked) override;
    void setMemoryButtonsEnabled(bool enabled) override;
    void pumpMessages() override;
    void sleep(std::uint32_t ms) override;
    void sleepPumping(std::uint32_t ms) override;
    std::uint32_t tickCount() override { return clock_.tickCount(); }
    int playerRowCount() override { return static_cast<int>(rows.size()); }
    std::string playerRowText(int row, int column) override;
    std::vector<int> playerSelectedRows() override { return selectedRows; }
    void deleteAllPlayerRows() override;
    void insertPlayerRow(int row, const std::string& name, const std::string& size, const std::string& type) override;
    void selectPlayerRows(const std::vector<int>& rowsToSelect) override;
    std::string pcFolder() override { return pcFolderPath; }
    std::vector<std::string> pcSelectedNames() override { return pcSelection; }
    void refillPcList() override;
    void stopPreview() override;

    // Events whose text starts with `prefix`, in order.
    std::vector<std::string> eventsStartingWith(const std::string& prefix) const;
    // The texts of the message boxes shown, in order.
    std::vector<std::string> boxTexts() const;
    // The value last written to a status pane ("" when never).
    std::string status(int pane) const;

    std::vector<std::string> events;
    std::vector<ShownBox> boxes;
    std::deque<playerfiles::MessageAnswer> answers;  // for Yes/No boxes; empty: Yes
    std::vector<std::array<std::string, 3>> rows;
    std::vector<int> selectedRows;
    std::string pcFolderPath;
    std::vector<std::string> pcSelection;
    std::function<void()> onPump;  // runs on every pump (a press of Cancel, a pulled cable...)
    int armCount = 0;
    bool timerRunning = false;
    bool progressDialogOpen = false;
    int progressLow = 0, progressHigh = 0, progressPos_ = 0;
    std::map<playerfiles::ProgressCode, long> lastDialogValue;  // last value sent with each code

private:
    platform::VirtualClock& clock_;
    std::map<int, std::string> status_;
};

}  // namespace testsupport
