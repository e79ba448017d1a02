#pragma once
// The window port for a terminal: message boxes become lines on standard error, Yes/No
// questions are asked on the terminal or answered by the command's flags, the progress
// dialog becomes a progress bar on standard error when it is a terminal, and Ctrl-C
// during a transfer asks it to cancel, exactly as the progress dialog's Cancel button.

#include "playerfiles/FrameServices.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cli {

class TerminalFrame final : public playerfiles::FrameServices {
public:
    // The cancel flag of the operations' hub; set on Ctrl-C while a transfer pumps.
    void setCancelFlag(int* cancelCheck) { cancelCheck_ = cancelCheck; }
    // How Yes/No questions are answered when no one can be asked: empty means ask on the
    // terminal (and answer No without one).
    void setQuestionAnswer(std::optional<bool> yes) { questionAnswer_ = yes; }
    void setPcSide(std::string folder, std::vector<std::string> names) {
        pcFolder_ = std::move(folder);
        pcNames_ = std::move(names);
    }

    playerfiles::MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                          playerfiles::MessageIcon icon, playerfiles::MessageButtons buttons) override;
    void setStatusText(int pane, const std::string& text) override { status_[pane] = text; }
    void setProgressRange(int, int) override {}
    void setProgressPos(int position) override { progressPos_ = position; }
    int progressPos() override { return progressPos_; }
    void createProgressDialog() override;
    void progressDialogMessage(int code, long value) override;
    void destroyProgressDialog() override;
    void showWaitDialog(playerfiles::WaitDialog which) override;
    void hideWaitDialog(playerfiles::WaitDialog) override {}
    void armPollTimer() override {}
    void killPollTimer() override {}
    void setCommandsLocked(bool) override {}
    void setMemoryButtonsEnabled(bool) override {}
    void pumpMessages() override;
    void sleep(std::uint32_t ms) override;
    void sleepPumping(std::uint32_t ms) override;
    std::uint32_t tickCount() override;
    int playerRowCount() override { return static_cast<int>(rows_.size()); }
    std::string playerRowText(int row, int column) override;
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

    // Ctrl-C handling around a transfer.
    static void catchInterrupt();
    static void releaseInterrupt();

private:
    void drawProgress();

    int* cancelCheck_ = nullptr;
    std::optional<bool> questionAnswer_;
    std::string pcFolder_;
    std::vector<std::string> pcNames_;
    std::map<int, std::string> status_;
    std::vector<std::array<std::string, 3>> rows_;
    std::vector<int> selected_;
    int progressPos_ = 0;
    int errors_ = 0;
    bool progressShown_ = false;
    long fileCount_ = 0, fileNumber_ = 0, totalUnits_ = 0, unitsDone_ = 0, rateTenths_ = 0, remaining_ = 0;
};

}  // namespace cli
