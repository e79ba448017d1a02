// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one port through which the player operations reach the window: message boxes,
// status panes, the progress control and dialog, the wait dialogs, the poll timer,
// message pumping and waits, the player file list, and the PC side. The window program
// implements it with widgets, playerdesk-cli with a terminal, the tests with a recording
// fake on a virtual clock.
//
// Texts are UTF-8.

#include <cstdint>
#include <string>
#include <vector>

namespace playerfiles {

// None: a box with no icon, its text alone.
enum class MessageIcon { Error, Information, Warning, Question, None };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };
enum class WaitDialog { Delete, Format };

// The codes of the transfer progress dialog, each sent with one value. Ranges and counts
// are in 4096-byte units.
enum class ProgressCode : int {
    CurrentRange = 1,  // the current file's units: the Current bar's range
    CurrentPos = 2,    // the Current bar's position
    TotalRange = 3,    // the transfer's total units: the Total bar's range
    TotalPos = 4,      // units done: the Total bar's position
    FileCount = 5,     // the number of files the transfer sends
    FileNumber = 6,    // the number of the file being sent, from 1
    Rate = 7,          // the rate in KByte/s times 10
    Remaining = 8,     // the remaining time in seconds
};

// The code's number, as the dialog's message carries it.
constexpr int progressCodeNumber(ProgressCode code) { return static_cast<int>(code); }

// Status bar panes: 1 progress control, 2 transfer rate, 3 state word, 4 to 6 capacity,
// 8 selected size.
enum StatusPane : int { PaneRate = 2, PaneState = 3, PaneTotal = 4, PaneUsed = 5, PaneAvail = 6, PaneSelectedSize = 8 };

class FrameServices {
public:
    virtual ~FrameServices() = default;

    virtual MessageAnswer messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::Ok) = 0;
    // An Ok box like messageBox that also says which file and why (`detail`, such as
    // "song.mp3: the player refused it") beside its text. A port without room for it shows
    // the text alone.
    virtual MessageAnswer messageBoxWithDetail(const std::string& text, const std::string& caption, MessageIcon icon,
                                               const std::string& detail) {
        static_cast<void>(detail);
        return messageBox(text, caption, icon);
    }
    virtual void setStatusText(int pane, const std::string& text) = 0;

    // The progress control of the status bar (m_Progress). Ranges are not cut to 16 bits.
    virtual void setProgressRange(int low, int high) = 0;
    virtual void setProgressPos(int position) = 0;
    virtual int progressPos() = 0;

    // The transfer progress dialog: created, sent its codes with a value, destroyed.
    virtual void createProgressDialog() = 0;
    virtual void progressDialogMessage(ProgressCode code, long value) = 0;
    virtual void destroyProgressDialog() = 0;
    // The name of the file a transfer starts on, said before its progress codes. The
    // progress dialog has no place for it; a terminal shows it beside its bar.
    virtual void progressFileName(const std::string& /*name*/) {}

    virtual void showWaitDialog(WaitDialog which) = 0;
    virtual void hideWaitDialog(WaitDialog which) = 0;

    // Timer 1, the link poll: arming (re)starts its 2000 ms period.
    virtual void armPollTimer() = 0;
    virtual void killPollTimer() = 0;

    // The command bar lock of a running command (DisableButton / EnableButton).
    virtual void setCommandsLocked(bool locked) = 0;
    // The memory radio buttons of the player memory view.
    virtual void setMemoryButtonsEnabled(bool enabled) = 0;

    // Handle every pending window message, without waiting.
    virtual void pumpMessages() = 0;
    virtual void sleep(std::uint32_t ms) = 0;         // nothing is handled meanwhile
    virtual void sleepPumping(std::uint32_t ms) = 0;  // messages are handled all the while
    virtual std::uint32_t tickCount() = 0;

    // The player file list: row i is entry i of the player file table.
    virtual int playerRowCount() = 0;
    virtual std::string playerRowText(int row, int column) = 0;
    virtual std::vector<int> playerSelectedRows() = 0;  // ascending
    virtual void deleteAllPlayerRows() = 0;
    virtual void insertPlayerRow(int row, const std::string& name, const std::string& size,
                                 const std::string& type) = 0;
    virtual void selectPlayerRows(const std::vector<int>& rows) = 0;

    // The PC side: the folder of the folder tree (ends with '/'), the names of the selected
    // rows of the PC file list in ascending row order, the list's refill, the preview.
    virtual std::string pcFolder() = 0;
    virtual std::vector<std::string> pcSelectedNames() = 0;
    virtual void refillPcList() = 0;
    virtual void stopPreview() = 0;
};

}  // namespace playerfiles
