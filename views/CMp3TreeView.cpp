#include "views/CMp3TreeView.h"

#include "shell/CMainFrame.h"

#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>

CMp3TreeView::CMp3TreeView(CMainFrame& frame)
    : QWidget(nullptr),
      frame_(frame),
      internal_(new QRadioButton(QStringLiteral("Internal Memory"), this)),
      external_(new QRadioButton(QStringLiteral("External Memory"), this)),
      refresh_(new QToolButton(this)),
      internalPicture_(new QLabel(this)),
      externalPicture_(new QLabel(this)) {
    setObjectName("CMp3TreeView");
    refresh_->setText(QStringLiteral("Refresh"));
}

void CMp3TreeView::OnInitialUpdate() {}
void CMp3TreeView::SelectInternal() {}
void CMp3TreeView::SelectExternal() {}
void CMp3TreeView::RefreshPlayer() {}
void CMp3TreeView::DrawSelection(bool) {}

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

void CMp3TreeView::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

void CMp3TreeView::paintEvent(QPaintEvent* event) { QWidget::paintEvent(event); }
