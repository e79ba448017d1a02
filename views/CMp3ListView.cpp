// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CMp3ListView.h"

#include "desktop/BusyCounter.h"
#include "desktop/Profile.h"
#include "platform/LanguageId.h"
#include "playerfiles/DirectoryRecord.h"
#include "playerfiles/PlayerFrame.h"
#include "playerfiles/RefreshRoot.h"
#include "skins/CListCtrlImg.h"
#include "skins/SkinRule.h"

#include "platform/DevicePath.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <iterator>

namespace {

struct Column {
    const char* caption;  // in English; the window's catalogue gives it in its language
    int width;
    Qt::Alignment alignment;
};

const Column Columns[] = {
    {QT_TRANSLATE_NOOP("CMp3ListView", "Filename"), 182, Qt::AlignLeft | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("CMp3ListView", "Size"), 80, Qt::AlignRight | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("CMp3ListView", "Type"), 80, Qt::AlignLeft | Qt::AlignVCenter},
};

constexpr int SizeColumn = 1;
constexpr int TypeColumn = 2;

}  // namespace

CMp3ListView::CMp3ListView(playerfiles::PlayerFrame& hub, const Profile& profile, BusyCounter& busy)
    : QWidget(nullptr),
      hub_(hub),
      profile_(profile),
      busy_(busy),
      list_(new CListCtrlImg(this)),
      noPlayer_(new QLabel(list_->viewport())) {
    setObjectName("CMp3ListView");
    list_->setObjectName("Mp3List");
    list_->setAccessibleName(tr("Player files"));
    // Row i is entry i of the player file table: the list keeps the directory's order.
    list_->setSortingEnabled(false);
    list_->header()->setSortIndicatorShown(false);
    list_->viewport()->installEventFilter(this);
    // Over the empty rows, in the list's own text colour; its commands can be copied.
    noPlayer_->setObjectName("NoPlayerNotice");
    noPlayer_->setWordWrap(true);
    noPlayer_->setAlignment(Qt::AlignCenter);
    noPlayer_->setTextFormat(Qt::PlainText);
    noPlayer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    noPlayer_->setForegroundRole(QPalette::Text);
    noPlayer_->hide();
}

void CMp3ListView::showNoPlayerNotice(const QString& devicePath) {
    if (devicePath.isEmpty()) {
        noPlayer_->hide();
        return;
    }
    QString text = tr("No player answers on %1").arg(devicePath);
    // The simulated player's unit listens at the default path; elsewhere it is started there.
    if (devicePath == QString::fromStdString(platform::simulatedPlayerPath()))
        text += "\n\n" + tr("To start the simulated player: systemctl --user enable --now playersim.socket") + "\n" +
                tr("or, in a terminal: playersim --dir ~/player &");
    else
        text +=
            "\n\n" + tr("To start the simulated player there: playersim --dir ~/player --device %1 &").arg(devicePath);
    noPlayer_->setText(text);
    noPlayer_->setGeometry(list_->viewport()->rect().adjusted(12, 12, -12, -12));
    noPlayer_->show();
}

void CMp3ListView::OnInitialUpdate() {
    const BusyCounter::Scope busy(busy_);
    // One pixel short of the client area until the next resize, as the list first comes.
    list_->setGeometry(0, 0, width() - 1, height() - 1);
    skins::applySkin(*list_, profile_.GetProfileString(QStringLiteral("SKIN"), QStringLiteral("PLAYER")));

    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);

    QStringList headers;
    for (const Column& column : Columns)
        headers << tr(column.caption);
    list_->setHeaderLabels(headers);
    for (int i = 0; i < static_cast<int>(std::size(Columns)); ++i) {
        // The described widths, wider where this font needs more for the largest size or
        // the longest type.
        const QString longest = i == SizeColumn   ? QString::fromStdString(playerfiles::sizeText(0xFFFFFFFFu))
                                : i == TypeColumn ? QStringLiteral("UnKnown File")
                                                  : QString();
        list_->setColumnWidthAtLeast(i, Columns[i].width, longest);
        list_->headerItem()->setTextAlignment(i, Columns[i].alignment);
    }
}

void CMp3ListView::FirstListing() {
    const BusyCounter::Scope busy(busy_);
    // The first listing fills the list; without a player it stays empty and the link
    // poll lists it once the player answers.
    static_cast<void>(playerfiles::B_RefreshRoot(hub_));
}

void CMp3ListView::OnClick() { emit clicked(); }

bool CMp3ListView::eventFilter(QObject* watched, QEvent* event) {
    // A click is a left button going up where it went down: on a row or below the rows.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        OnClick();
    return QWidget::eventFilter(watched, event);
}

void CMp3ListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    list_->setGeometry(0, 0, width(), height());
    noPlayer_->setGeometry(list_->viewport()->rect().adjusted(12, 12, -12, -12));
    list_->update();
}
