// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CWorkProcess.h"

#include "desktop/DialogUnits.h"
#include "platform/LanguageId.h"
#include "transfers/TransferProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <climits>
#include <utility>

namespace {

// The template: 255 x 75 dialog units, Arial 10.
constexpr int DialogWidth = 255;
constexpr int DialogHeight = 75;
constexpr int FontPoints = 10;

// The label belongs to `parent`, which deletes it; callers free nothing.
QLabel* centredText(QWidget* parent, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    return label;
}

// Ranges and positions are whole: a transfer of more than 65535 units still fills the bar.
int clampToInt(long value) { return value > INT_MAX ? INT_MAX : (value < 0 ? 0 : static_cast<int>(value)); }

}  // namespace

// The throttle's callback paints what OnMessage stored last. It uses the bars and labels, so it
// must not run before the body below has created them.
CWorkProcess::CWorkProcess(QWidget* parent, std::function<void()> onCancel)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), onCancel_(std::move(onCancel)), throttle_([this] {
          // QProgressBar ignores a value above its maximum, so the position is cut to it: at 120
          // of 100 the bar fills instead of keeping its last value. The stored position stays 120
          // and shows in full if the range grows.
          current_->setValue(std::min(currentPos_, current_->maximum()));
          total_->setValue(std::min(totalPos_, total_->maximum()));
          // An empty text means no such message has come yet; the placeholder set in the
          // constructor stays.
          if (!rateText_.isEmpty())
              rate_->setText(rateText_);
          if (!remainingText_.isEmpty())
              remaining_->setText(remainingText_);
      }) {
    using dialogunits::toPixels;
    setObjectName("CWorkProcess");
    setModal(false);
    QFont font(QStringLiteral("Arial"), FontPoints);
    setFont(font);
    setFixedSize(dialogunits::toPixelsX(DialogWidth), dialogunits::toPixelsY(DialogHeight));
    // The selector matches the object name set above: without that name the border is lost,
    // without the selector the children get it too.
    setStyleSheet(QStringLiteral("#CWorkProcess { border: 2px outset palette(mid); }"));

    // Each caption comes before what it names, and is tied to it (its buddy): a screen
    // reader reads "Current", then the bar; "KByte/s", then the rate.
    setAccessibleName(tr("Transfer progress"));
    //: English in every language, as the dialog has always read (so are Total, KByte/s, Remain Time and Cancel).
    QLabel* currentCaption = centredText(this, tr("Current"), toPixels(6, 9, 52, 9));
    current_ = new QProgressBar(this);
    // In dialog units the bar ends at 67 + 127 = 194; the counter starts at 195 and ends at 247,
    // level with the Total bar (67 + 180).
    current_->setGeometry(toPixels(67, 9, 127, 9));
    counter_ = centredText(this, QStringLiteral("1 / 3"), toPixels(195, 9, 52, 9));
    counter_->setAccessibleDescription(tr("File / files"));
    QLabel* totalCaption = centredText(this, tr("Total"), toPixels(6, 21, 52, 9));
    total_ = new QProgressBar(this);
    total_->setGeometry(toPixels(67, 21, 180, 9));
    QLabel* rateCaption = centredText(this, tr("KByte/s"), toPixels(6, 39, 52, 10));
    rate_ = centredText(this, QStringLiteral("%%"), toPixels(67, 39, 45, 10));
    QLabel* remainingCaption = centredText(this, tr("Remain Time"), toPixels(133, 39, 53, 10));
    remaining_ = centredText(this, QStringLiteral(": : "), toPixels(193, 39, 53, 10));
    const std::pair<QLabel*, QWidget*> captions[] = {
        {currentCaption, current_}, {totalCaption, total_}, {rateCaption, rate_}, {remainingCaption, remaining_}};
    for (const auto& [caption, value] : captions) {
        caption->setBuddy(value);
        value->setAccessibleDescription(caption->text());
    }
    current_->setAccessibleName(currentCaption->text());
    total_->setAccessibleName(totalCaption->text());
    for (QProgressBar* bar : {current_, total_}) {
        bar->setTextVisible(false);
        // A range of 0 to 0 is Qt's busy indicator; the loop ends on 0 to 1 at value 0, a still,
        // empty bar.
        bar->setRange(0, 0);
        bar->setRange(0, 1);
        bar->setValue(0);
    }
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName("Cancel");
    cancel_->setGeometry(toPixels(100, 55, 56, 13));
    connect(cancel_, &QPushButton::clicked, this, &CWorkProcess::reject);

    // Centred over the window that opened it.
    if (parent) {
        // The dialog is a window of its own, so move() takes screen coordinates: hence the
        // geometry of the parent's top-level window, not of a child widget. rect() already has the
        // fixed size set above.
        const QRect area = parent->window()->geometry();
        move(area.center() - rect().center());
    }
}

// The base reject(), which would hide the dialog, is not called. Cancel can therefore be pressed
// again, and `onCancel_` must bear repeated calls.
void CWorkProcess::reject() {
    if (onCancel_)
        onCancel_();
}

void CWorkProcess::OnMessage(playerfiles::ProgressCode code, long value) {
    switch (code) {
    case playerfiles::ProgressCode::CurrentRange:
        // The new maximum must be in place before the flush, which cuts the stored position to it.
        current_->setRange(0, clampToInt(value));
        throttle_.flush();
        break;
    case playerfiles::ProgressCode::CurrentPos:
        currentPos_ = clampToInt(value);
        throttle_.changed();
        break;
    case playerfiles::ProgressCode::TotalRange:
        total_->setRange(0, clampToInt(value));
        throttle_.flush();
        break;
    case playerfiles::ProgressCode::TotalPos:
        totalPos_ = clampToInt(value);
        throttle_.changed();
        break;
    case playerfiles::ProgressCode::FileCount:
        fileCount_ = value;
        counter_->setText(QString::asprintf("1 / %2ld", value));
        break;
    case playerfiles::ProgressCode::FileNumber:
        counter_->setText(QString::asprintf("%2ld / %2ld", value, fileCount_));
        break;
    case playerfiles::ProgressCode::Rate:
        // The value counts tenths: 1234 shows as 123.4.
        rateText_ = QString::asprintf("%5.1f", static_cast<double>(value) / 10.0);
        throttle_.changed();
        break;
    case playerfiles::ProgressCode::Remaining:
        // The value is in seconds: 3725 gives 1 hour, 125 / 60 = 2 minutes and 5 seconds, shown as
        // 01:02:05.
        remainingText_ = QString::asprintf("%02ld:%02ld:%02ld", value / 3600, (value % 3600) / 60, value % 60);
        throttle_.changed();
        break;
    }
}
