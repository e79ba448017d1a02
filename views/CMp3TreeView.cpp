#include "views/CMp3TreeView.h"

#include "link/Identify.h"
#include "playerfiles/RefreshRoot.h"
#include "shell/CMainFrame.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSplitter>
#include <QSvgRenderer>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr unsigned char InternalBit = 1;
constexpr unsigned char CardBit = 2;
constexpr unsigned char InternalOnly = 1;
constexpr unsigned char CardOnly = 2;
constexpr unsigned char BothMemories = 3;

// Messages of the command bar (1034): enable and disable its Delete button.
constexpr unsigned CommandBarMessage = 0;
constexpr long EnableDelete = 3;
constexpr long DisableDelete = 4;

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

// Below these the view takes width or height back from its neighbours.
constexpr int LeastWidth = 130;
constexpr int LeastHeight = 220;

constexpr int FolderTreeSplitter = 2;  // PC file list above, this row below
constexpr int PlayerSplitter = 3;      // this view left, the player file list right

// A 32 x 32 picture from one of the window's SVG icons.
QPixmap folderPicture(const QString& resource) {
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, PictureSize, PictureSize));
    return pixmap;
}

// Sets the picture only when it changes: the paint handler draws the pictures on every
// paint, and a label that takes a new pixmap asks for another paint.
void showPicture(QLabel* label, const QPixmap& pixmap) {
    if (label->pixmap().cacheKey() != pixmap.cacheKey())
        label->setPixmap(pixmap);
}

}  // namespace

CMp3TreeView::CMp3TreeView(CMainFrame& frame)
    : QWidget(nullptr),
      frame_(frame),
      internal_(new QRadioButton(QStringLiteral("Internal Memory"), this)),
      external_(new QRadioButton(QStringLiteral("External Memory"), this)),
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
    refresh_->setText(QStringLiteral("Refresh"));
    refresh_->setIcon(QIcon(QStringLiteral(":/icons/refresh.svg")));
    refresh_->setIconSize(QSize(RefreshIconSize, RefreshIconSize));
    refresh_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    refresh_->setAutoRaise(false);

    for (QLabel* picture : {internalPicture_, externalPicture_}) {
        picture->setFixedSize(PictureSize, PictureSize);
        picture->setAlignment(Qt::AlignCenter);
    }
    for (QWidget* control :
         {static_cast<QWidget*>(internal_), static_cast<QWidget*>(external_), static_cast<QWidget*>(refresh_)})
        control->resize(control->sizeHint());

    connect(internal_, &QRadioButton::clicked, this, &CMp3TreeView::SelectInternal);
    connect(external_, &QRadioButton::clicked, this, &CMp3TreeView::SelectExternal);
    connect(refresh_, &QToolButton::clicked, this, &CMp3TreeView::RefreshPlayer);
}

void CMp3TreeView::OnInitialUpdate() {
    CMainFrame::Busy busy(frame_);
    const unsigned char status = playerlink::B_Invoke(frame_.link());
    frame_.armPollTimer();

    if (status != playerlink::IdentifyFailed) {
        showInternalControls((status & InternalBit) != 0);
        showExternalControls((status & CardBit) != 0);
        enablePlayerCommands(true);
    } else {
        showInternalControls(false);
        showExternalControls(false);
        enablePlayerCommands(false);
    }

    frame_.link().f_internal = playerlink::InternalMemorySelected;
    internal_->setChecked(true);

    if (status == InternalOnly || status == BothMemories) {
        DrawSelection(true);
        frame_.link().f_internal = playerlink::InternalMemorySelected;
    } else if (status == CardOnly) {
        DrawSelection(false);
        frame_.link().f_internal = playerlink::CardSelected;
    }
    // The first listing is the player file list's.
}

void CMp3TreeView::enablePlayerCommands(bool enabled) {
    CTopView* bar = frame_.topView();
    for (QWidget* button : {static_cast<QWidget*>(bar->m_download), static_cast<QWidget*>(bar->m_format),
                            static_cast<QWidget*>(bar->m_delete), static_cast<QWidget*>(bar->m_upload),
                            static_cast<QWidget*>(bar->m_conv)})
        button->setEnabled(enabled);
}

void CMp3TreeView::SelectInternal() {
    CMainFrame::Busy busy(frame_);
    frame_.link().f_internal = playerlink::InternalMemorySelected;
    // The list shows what the listing found; without a player the link poll takes over.
    static_cast<void>(playerfiles::B_RefreshRoot(frame_.hub()));
    DrawSelection(true);
    frame_.topView()->OnMessage(CommandBarMessage, EnableDelete);
}

void CMp3TreeView::SelectExternal() {
    CMainFrame::Busy busy(frame_);
    playerfiles::PlayerFrame& hub = frame_.hub();
    frame_.link().f_internal = playerlink::CardSelected;
    hub.table.uc_MemoryType = playerlink::B_Invoke(frame_.link());
    // The listings show what they found; without a player the link poll takes over.
    static_cast<void>(playerfiles::B_RefreshRoot(hub));
    if (hub.table.uc_MemoryType == 0 || hub.table.uc_MemoryType == InternalOnly) {
        // No card: back to the internal memory.
        frame_.link().f_internal = playerlink::InternalMemorySelected;
        static_cast<void>(playerfiles::B_RefreshRoot(hub));
        internal_->setChecked(true);
        DrawSelection(true);
    } else {
        DrawSelection(false);
    }
    frame_.topView()->OnMessage(CommandBarMessage, DisableDelete);
}

void CMp3TreeView::RefreshPlayer() {
    CMainFrame::Busy busy(frame_);
    playerfiles::PlayerFrame& hub = frame_.hub();
    if (!frame_.link().OpenDevice()) {
        frame_.showMessage(hub.texts.szMsgDisconnect, hub.texts.AppTitle, playerfiles::MessageIcon::Error);
        frame_.armPollTimer();
        return;
    }
    hub.table.uc_MemoryType = playerlink::B_Invoke(frame_.link());
    const unsigned char status = hub.table.uc_MemoryType;
    if (status != playerlink::IdentifyFailed) {
        frame_.topView()->EnableButton();
        switch (status) {
        case InternalOnly:
            showInternalControls(true);
            showExternalControls(false);
            internal_->setChecked(true);
            SelectInternal();
            frame_.link().f_internal = playerlink::InternalMemorySelected;
            break;
        case CardOnly:
            showInternalControls(false);
            showExternalControls(true);
            external_->setChecked(true);
            SelectExternal();
            frame_.link().f_internal = playerlink::CardSelected;
            break;
        case BothMemories:
            if (frame_.link().f_internal == playerlink::InternalMemorySelected) {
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
    if (frame_.link().f_internal == playerlink::InternalMemorySelected)
        SelectInternal();
    else
        SelectExternal();
    frame_.armPollTimer();
}

void CMp3TreeView::DrawSelection(bool internal) {
    showPicture(internalPicture_, internal ? openFolder_ : closedFolder_);
    showPicture(externalPicture_, internal ? closedFolder_ : openFolder_);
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

void CMp3TreeView::setControlsEnabled(bool enabled) {
    setMemoryButtonsEnabled(enabled);
    refresh_->setEnabled(enabled);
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
    if (!isVisible())
        return;
    if (width() < LeastWidth) {
        QSplitter* columns = frame_.splitter(PlayerSplitter);
        const QList<int> sizes = columns->sizes();
        if (sizes.size() == 2)
            columns->setSizes({LeastWidth, std::max(0, sizes[0] + sizes[1] - LeastWidth)});
    }
    if (height() < LeastHeight) {
        // The upper row (the PC file list) keeps the PC folder tree's height less what
        // this row needs and the handle between them.
        QSplitter* rows = frame_.splitter(FolderTreeSplitter);
        const QList<int> sizes = rows->sizes();
        if (sizes.size() == 2) {
            const int upper = std::max(0, frame_.pcTree()->height() - LeastHeight - rows->handleWidth());
            rows->setSizes({upper, std::max(0, sizes[0] + sizes[1] - upper)});
        }
    }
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
    DrawSelection(frame_.link().f_internal == playerlink::InternalMemorySelected);
}
