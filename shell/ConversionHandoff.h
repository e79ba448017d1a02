// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PlayerDesk's side of the voice conversion: the selected voice files of the PC file list
// go to a converter started for them. It counts them ("Voice file(s) not found" when there
// is none), starts SoundShift from the program's folder, waits up to ten seconds for that
// converter's window, hands it the count and one copy-data record per file, waits for its
// completion, and refills the PC file list.
//
// The count and the paths come from one look at the list, taken at the start; only the
// converter process started here is talked to and listened to; the wait for completion
// also ends when that converter ends or the window closes; Convert is disabled while a
// handoff runs.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CMainFrame;

class ConversionHandoff {
public:
    explicit ConversionHandoff(CMainFrame& frame) : frame_(frame) {}

    // Runs the handoff on behalf of `actingWindow` (the command bar or the main frame),
    // whose handle travels with every copy-data record.
    void run(QWidget* actingWindow);

    // The voice files of a selection, by the PC file list's test.
    static std::vector<std::string> voiceFiles(const std::vector<std::string>& names);

private:
    bool waitForConverterWindow(std::int64_t pid);
    void waitForCompletion(std::int64_t pid);

    CMainFrame& frame_;
};
