// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window port for a terminal: message boxes become lines on standard error, Yes/No
// questions are asked on the terminal or answered by the command's flags, and the progress
// dialog becomes one progress bar line on standard error when that is a terminal: the
// file's name and number, the whole transfer's percentage, the rate and the time left,
// redrawn at most ten times a second. A signal caught by the command's InterruptGuard
// asks a running transfer to cancel, exactly as the progress dialog's Cancel button.

#include "platform/Clock.h"
#include "playerfiles/FrameServices.h"

#include <array>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cli {

class TerminalFrame final : public playerfiles::FrameServices {
public:
    // Messages and the bar go to `messages`; the bar only when `barShown` (a terminal).
    explicit TerminalFrame(std::ostream& messages = std::cerr, std::optional<bool> barShown = std::nullopt,
                           platform::Clock& clock = platform::SystemClock::instance());

    // The cancel flag of the operations' hub; set when a signal asks to cancel.
    void setCancelFlag(int* cancelCheck) { cancelCheck_ = cancelCheck; }
    // How Yes/No questions are answered when no one can be asked: empty means ask on the
    // terminal (and answer No without one).
    // `echo`: print the question with its preset answer.
    void setQuestionAnswer(std::optional<bool> yes, bool echo = true) {
        questionAnswer_ = yes;
        echoPresetAnswer_ = echo;
    }
    // Boxes with only an OK button are kept but not printed: the command reports each
    // file itself from the operation's report. Questions are still asked.
    void setQuietBoxes(bool quiet) { quietBoxes_ = quiet; }
    void setPcSide(std::string folder, std::vector<std::string> names) {
        pcFolder_ = std::move(folder);
        pcNames_ = std::move(names);
    }
    // Ends the progress line: at 100 % when the transfer completed.
    void finishProgress(bool completed);

    playerfiles::MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                          playerfiles::MessageIcon icon, playerfiles::MessageButtons buttons) override;
    void setStatusText(int pane, const std::string& text) override { status_[pane] = text; }
    void setProgressRange(int, int) override {}
    void setProgressPos(int position) override { progressPos_ = position; }
    int progressPos() override { return progressPos_; }
    void createProgressDialog() override;
    void progressDialogMessage(playerfiles::ProgressCode code, long value) override;
    void destroyProgressDialog() override {}
    void progressFileName(const std::string& name) override;
    void showWaitDialog(playerfiles::WaitDialog which) override;
    void hideWaitDialog(playerfiles::WaitDialog) override {}
    void armPollTimer() override {}
    void killPollTimer() override {}
    void setCommandsLocked(bool) override {}
    void setMemoryButtonsEnabled(bool) override {}
    void pumpMessages() override;
    void sleep(std::uint32_t ms) override;
    void sleepPumping(std::uint32_t ms) override;
    std::uint32_t tickCount() override { return clock_.tickCount(); }
    int playerRowCount() override { return static_cast<int>(rows_.size()); }
    std::string playerRowText(int row, int column) override;
    // In the order they were selected: the order the user named the files.
    std::vector<int> playerSelectedRows() override { return selected_; }
    void deleteAllPlayerRows() override;
    void insertPlayerRow(int row, const std::string& name, const std::string& size, const std::string& type) override;
    void selectPlayerRows(const std::vector<int>& rows) override { selected_ = rows; }
    std::string pcFolder() override { return pcFolder_; }
    std::vector<std::string> pcSelectedNames() override { return pcNames_; }
    void refillPcList() override {}
    void stopPreview() override {}

    std::string status(int pane) const;
    const std::vector<std::array<std::string, 3>>& rows() const { return rows_; }
    int errorsShown() const { return errors_; }
    int progressRedraws() const { return redraws_; }

private:
    void drawProgress(bool force);
    void breakProgressLine();

    std::ostream& out_;
    bool barShown_;
    platform::Clock& clock_;
    int* cancelCheck_ = nullptr;
    std::optional<bool> questionAnswer_;
    bool echoPresetAnswer_ = true;
    bool quietBoxes_ = false;
    std::string pcFolder_;
    std::vector<std::string> pcNames_;
    std::map<int, std::string> status_;
    std::vector<std::array<std::string, 3>> rows_;
    std::vector<int> selected_;
    int progressPos_ = 0;
    int errors_ = 0;

    // The progress line.
    bool lineOpen_ = false;  // a bar is on the current line
    bool cancelling_ = false;
    std::uint32_t lastDraw_ = 0;
    bool drawnOnce_ = false;
    int redraws_ = 0;
    std::size_t lastWidth_ = 0;
    std::string fileName_;
    long fileCount_ = 0, fileNumber_ = 0, totalUnits_ = 0, unitsDone_ = 0, rateTenths_ = 0, remaining_ = 0;
};

}  // namespace cli
