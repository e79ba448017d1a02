// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window port of a program without a window, for the transfer benchmark: boxes are
// kept (overwrite questions are answered Yes), waits are real and counted, and two hooks
// let the benchmark act where the operation turns to the window: before each data block
// (message pumping) and when a file's data phase begins (the file number reaches the
// progress dialog).

#include "platform/Clock.h"
#include "playerfiles/FrameServices.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// Stands in for the window by keeping in memory what an operation shows and by answering its
// queries from public fields, which the benchmark fills beforehand and reads afterwards. Only the
// first column of the player list is stored, and selections are row indices into it. Both hooks
// run synchronously inside the call that triggers them, so their time falls within the operation's
// own.
class BenchFrame final : public playerfiles::FrameServices {
public:
    playerfiles::MessageAnswer messageBox(const std::string& text, const std::string&, playerfiles::MessageIcon,
                                          playerfiles::MessageButtons buttons) override {
        boxes.push_back(text);
        return buttons == playerfiles::MessageButtons::YesNo ? playerfiles::MessageAnswer::Yes
                                                             : playerfiles::MessageAnswer::Ok;
    }
    void setStatusText(int pane, const std::string& text) override { panes[pane] = text; }
    void setProgressRange(int, int) override {}
    void setProgressPos(int position) override { position_ = position; }
    int progressPos() override { return position_; }
    void createProgressDialog() override {}
    void progressDialogMessage(playerfiles::ProgressCode code, long) override {
        // An unset hook is skipped, because calling an empty std::function throws; pumpMessages
        // checks for the same reason.
        if (code == playerfiles::ProgressCode::FileNumber && onFileBegins)
            onFileBegins();
    }
    void destroyProgressDialog() override {}
    void showWaitDialog(playerfiles::WaitDialog) override {}
    void hideWaitDialog(playerfiles::WaitDialog) override {}
    void armPollTimer() override {}
    void killPollTimer() override {}
    void setCommandsLocked(bool) override {}
    void setMemoryButtonsEnabled(bool) override {}
    void pumpMessages() override {
        if (onPump)
            onPump();
    }
    void sleep(std::uint32_t ms) override {
        // Adds up the requested milliseconds; the real sleep can last longer.
        sleptMs += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // Sleeps without calling onPump, so a hook that counts data blocks does not take a wait for a
    // block.
    void sleepPumping(std::uint32_t ms) override { sleep(ms); }
    std::uint32_t tickCount() override { return platform::SystemClock::instance().tickCount(); }
    int playerRowCount() override { return static_cast<int>(rows.size()); }
    std::string playerRowText(int row, int column) override {
        return column == 0 && row >= 0 && row < playerRowCount() ? rows[static_cast<std::size_t>(row)] : std::string();
    }
    std::vector<int> playerSelectedRows() override { return selected; }
    // The selection goes too, since its indices would point at rows that no longer exist.
    void deleteAllPlayerRows() override {
        rows.clear();
        selected.clear();
    }
    void insertPlayerRow(int row, const std::string& name, const std::string&, const std::string&) override {
        // An out-of-range row is clamped: with three rows, -1 inserts at the front and 99 appends.
        // Indices already in selected are not shifted.
        rows.insert(rows.begin() + std::clamp(row, 0, playerRowCount()), name);
    }
    void selectPlayerRows(const std::vector<int>& r) override { selected = r; }
    std::string pcFolder() override { return folder; }
    std::vector<std::string> pcSelectedNames() override { return pcSelection; }
    void refillPcList() override {}
    void stopPreview() override {}

    // Replaces the selection with every row of exactly this name; duplicates are all selected, and
    // no match leaves it empty.
    void selectRowNamed(const std::string& name) {
        selected.clear();
        for (int i = 0; i < playerRowCount(); ++i)
            if (rows[static_cast<std::size_t>(i)] == name)
                selected.push_back(i);
    }

    std::function<void()> onPump;
    std::function<void()> onFileBegins;
    std::uint64_t sleptMs = 0;  // the operation's fixed waits
    std::vector<std::string> boxes;
    std::map<int, std::string> panes;
    std::vector<std::string> rows;
    std::vector<int> selected;
    std::string folder;
    std::vector<std::string> pcSelection;

private:
    int position_ = 0;
};

}  // namespace bench
