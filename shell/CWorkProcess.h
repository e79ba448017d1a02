// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfer progress dialog: a Current and a Total bar, the file counter, the rate in
// KByte/s, the remaining time and Cancel. A transfer creates it modeless, sends it the
// codes 1 to 8 with a value (OnMessage), and destroys it at its end. Cancel (or Esc) only
// asks the transfer to stop: the dialog stays until the transfer sees the request.

#include "playerfiles/FrameServices.h"
#include "shell/PaintThrottle.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class CWorkProcess : public QDialog {
    Q_OBJECT
public:
    // `onCancel` sets the main frame's CancelCheck; `languageId` chooses the language of
    // what a screen reader is told beside the captions.
    CWorkProcess(QWidget* parent, std::function<void()> onCancel);

    // The codes of message 1035. The file count, the file number and the ranges show at
    // once; positions, rate and remaining time within 50 ms (the latest of them).
    void OnMessage(playerfiles::ProgressCode code, long value);
    // Shows the latest positions, rate and remaining time now.
    void flush() { throttle_.flush(); }

    QProgressBar* currentBar() const { return current_; }
    QProgressBar* totalBar() const { return total_; }
    QLabel* counterText() const { return counter_; }
    QLabel* rateText() const { return rate_; }
    QLabel* remainingText() const { return remaining_; }
    QPushButton* cancelButton() const { return cancel_; }

    void reject() override;  // the dialog's cancel: Esc and the Cancel button

private:
    std::function<void()> onCancel_;
    QProgressBar* current_;
    QProgressBar* total_;
    QLabel* counter_;
    QLabel* rate_;
    QLabel* remaining_;
    QPushButton* cancel_;
    long fileCount_ = 0;
    // The frequent values, shown by the throttle.
    int currentPos_ = 0;
    int totalPos_ = 0;
    QString rateText_;
    QString remainingText_;
    PaintThrottle throttle_;
};
