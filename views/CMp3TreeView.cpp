// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CMp3TreeView.h"

#include "desktop/BusyCounter.h"
#include "desktop/SvgIcon.h"
#include "desktop/SvgPictureCache.h"
#include "link/Identify.h"
#include "link/MemoryChoice.h"
#include "platform/LanguageId.h"
#include "playerfiles/PlayerFrame.h"
#include "playerfiles/RefreshRoot.h"

#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

using playerlink::BothMemories;
using playerlink::CardOnly;
using playerlink::InternalOnly;
using playerlink::NoMemory;

// The pictures are 32 x 32; the Refresh icon has the same size.
constexpr int PictureSize = 32;
constexpr int RefreshIconSize = 32;

// The column of controls: offsets from the top, and the pictures' and Refresh's indent
// from the left edge of the radio buttons.
constexpr int FirstButtonTop = 10;
constexpr int SecondButtonGap = 40;
constexpr int PictureIndent = 40;
constexpr int RefreshIndent = 10;
constexpr int RefreshGap = 50;

// A 32 x 32 picture from one of the window's SVG icons.
QPixmap folderPicture(const QString& resource) {
    return QPixmap::fromImage(desktop::SvgPictureCache::shared().picture(resource, QSize(PictureSize, PictureSize)));
}

// Sets the picture only when it changes: the paint handler draws the pictures on every
// paint, and a label that takes a new pixmap asks for another paint.
void showPicture(QLabel* label, const QPixmap& pixmap) {
    if (label->pixmap().cacheKey() != pixmap.cacheKey())
        label->setPixmap(pixmap);
}

}  // namespace

CMp3TreeView::CMp3TreeView(playerfiles::PlayerFrame& hub, BusyCounter& busy)
    : QWidget(nullptr),
      hub_(hub),
      busy_(busy),
      internal_(new QRadioButton(tr("Internal Memory"), this)),
      external_(new QRadioButton(tr("External Memory"), this)),
      refresh_(new QToolButton(this)),
      internalPicture_(new QLabel(this)),
      externalPicture_(new QLabel(this)),
      openFolder_(folderPicture(QStringLiteral(":/icons/folder-open.svg"))),
      closedFolder_(folderPicture(QStringLiteral(":/icons/folder-closed.svg"))) {
    setObjectName("CMp3TreeView");
    internal_->setObjectName("InternalMemory");
    external_->setObjectName("ExternalMemory");
    internalPicture_->setObjectName("InternalPicture");
    externalPicture_->setObjectName("ExternalPicture");
    refresh_->setObjectName("Refresh");

    // Refresh: raised (not flat), its icon beside the caption.
    refresh_->setText(tr("Refresh"));
    refresh_->setIcon(desktop::svgIcon(QStringLiteral(":/icons/refresh.svg")));
    refresh_->setIconSize(QSize(RefreshIconSize, RefreshIconSize));
    refresh_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    refresh_->setAutoRaise(false);

    for (QLabel* picture : {internalPicture_, externalPicture_}) {
        picture->setFixedSize(PictureSize, PictureSize);
        picture->setAlignment(Qt::AlignCenter);
    }
    // The pictures say which memory is chosen (an open folder); a screen reader says it too.
    internalPicture_->setAccessibleName(tr("Internal Memory picture"));
    externalPicture_->setAccessibleName(tr("External Memory picture"));
    for (QWidget* control :
         {static_cast<QWidget*>(internal_), static_cast<QWidget*>(external_), static_cast<QWidget*>(refresh_)})
        control->resize(control->sizeHint());

    connect(internal_, &QRadioButton::clicked, this, &CMp3TreeView::SelectInternal);
    connect(external_, &QRadioButton::clicked, this, &CMp3TreeView::SelectExternal);
    connect(refresh_, &QToolButton::clicked, this, &CMp3TreeView::RefreshPlayer);
}

void CMp3TreeView::OnInitialUpdate() {
    const BusyCounter::Scope busy(busy_);
    const unsigned char status = playerlink::B_Invoke(hub_.link);
    hub_.ui.armPollTimer();

    showInternalControls(playerlink::internalOffered(status));
    showExternalControls(playerlink::cardOffered(status));
    emit playerCommandsAvailable(status != playerlink::IdentifyFailed);
    emit playerAnswers(status != playerlink::IdentifyFailed);

    internal_->setChecked(true);
    hub_.link.f_internal = playerlink::memoryAfterIdentify(status, playerlink::InternalMemorySelected);
    if (status == InternalOnly || status == BothMemories)
        DrawSelection(true);
    else if (status == CardOnly)
        DrawSelection(false);
    // The first listing is the player file list's.
}

void CMp3TreeView::SelectInternal() {
    const BusyCounter::Scope busy(busy_);
    hub_.link.f_internal = playerlink::InternalMemorySelected;
    // The list shows what the listing found; without a player the link poll takes over.
    static_cast<void>(playerfiles::B_RefreshRoot(hub_));
    DrawSelection(true);
    emit commandBarMessage(CommandBarMessage::EnableDelete);
}

void CMp3TreeView::SelectExternal() {
    const BusyCounter::Scope busy(busy_);
    hub_.link.f_internal = playerlink::CardSelected;
    hub_.table.uc_MemoryType = playerlink::B_Invoke(hub_.link);
    // The listings show what they found; without a player the link poll takes over.
    static_cast<void>(playerfiles::B_RefreshRoot(hub_));
    if (hub_.table.uc_MemoryType == NoMemory || hub_.table.uc_MemoryType == InternalOnly) {
        // No card: back to the internal memory.
        hub_.link.f_internal = playerlink::InternalMemorySelected;
        static_cast<void>(playerfiles::B_RefreshRoot(hub_));
        internal_->setChecked(true);
        DrawSelection(true);
    } else {
        DrawSelection(false);
    }
    emit commandBarMessage(CommandBarMessage::DisableDelete);
}

void CMp3TreeView::RefreshPlayer() {
    const BusyCounter::Scope busy(busy_);
    playerlink::PlayerLink& link = hub_.link;
    if (!link.OpenDevice()) {
        emit playerAnswers(false);
        hub_.ui.messageBox(hub_.texts.szMsgDisconnect, hub_.texts.AppTitle, playerfiles::MessageIcon::Error,
                           playerfiles::MessageButtons::Ok);
        hub_.ui.armPollTimer();
        return;
    }
    hub_.table.uc_MemoryType = playerlink::B_Invoke(link);
    const unsigned char status = hub_.table.uc_MemoryType;
    emit playerAnswers(status != playerlink::IdentifyFailed);
    if (status != playerlink::IdentifyFailed) {
        emit commandBarMessage(CommandBarMessage::Unlock);
        switch (status) {
        case InternalOnly:
            showInternalControls(true);
            showExternalControls(false);
            internal_->setChecked(true);
            SelectInternal();
            link.f_internal = playerlink::InternalMemorySelected;
            break;
        case CardOnly:
            showInternalControls(false);
            showExternalControls(true);
            external_->setChecked(true);
            SelectExternal();
            link.f_internal = playerlink::CardSelected;
            break;
        case BothMemories:
            if (link.f_internal == playerlink::InternalMemorySelected) {
                internal_->setChecked(true);
                SelectInternal();
            } else {
                external_->setChecked(true);
                SelectExternal();
            }
            showInternalControls(true);
            showExternalControls(true);
            break;
        default: break;
        }
    }
    if (link.f_internal == playerlink::InternalMemorySelected)
        SelectInternal();
    else
        SelectExternal();
    hub_.ui.armPollTimer();
}

void CMp3TreeView::DrawSelection(bool internal) {
    showPicture(internalPicture_, internal ? openFolder_ : closedFolder_);
    showPicture(externalPicture_, internal ? closedFolder_ : openFolder_);
    const QString chosen = tr("chosen (an open folder)");
    const QString other = tr("not chosen (a closed folder)");
    internalPicture_->setAccessibleDescription(internal ? chosen : other);
    externalPicture_->setAccessibleDescription(internal ? other : chosen);
}

void CMp3TreeView::showInternalControls(bool shown) {
    internal_->setVisible(shown);
    internalPicture_->setVisible(shown);
}

void CMp3TreeView::showExternalControls(bool shown) {
    external_->setVisible(shown);
    externalPicture_->setVisible(shown);
}

void CMp3TreeView::setMemoryButtonsEnabled(bool enabled) {
    internal_->setEnabled(enabled);
    external_->setEnabled(enabled);
}

void CMp3TreeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The splitters are changed after this resize is over: a splitter that is still
    // placing its panes would put the neighbour where the old width left it.
    if (!sizeCheckPending_ && (width() < LeastWidth || height() < LeastHeight)) {
        sizeCheckPending_ = true;
        QMetaObject::invokeMethod(this, &CMp3TreeView::keepLeastPaneSize, Qt::QueuedConnection);
    }
    placeControls();
    update();
}

void CMp3TreeView::keepLeastPaneSize() {
    sizeCheckPending_ = false;
    // Before the window is shown the panes have not had their sizes yet.
    if (isVisible() && (width() < LeastWidth || height() < LeastHeight))
        emit tooSmall();
}

void CMp3TreeView::placeControls() {
    const int wi = internal_->width(), hi = internal_->height();
    const int he = external_->height();
    const int bh = refresh_->height();
    const int x = (width() - wi) / 2;
    internal_->move(x, FirstButtonTop);
    internalPicture_->move(x + PictureIndent, hi + FirstButtonTop);
    external_->move(x, hi + SecondButtonGap);
    externalPicture_->move(x + PictureIndent, hi + he + SecondButtonGap);
    refresh_->move(x + RefreshIndent, hi + he + bh + RefreshGap);
}

void CMp3TreeView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The pictures follow the selected memory after any repaint.
    DrawSelection(hub_.link.f_internal == playerlink::InternalMemorySelected);
}
