#include "views/CMp3ListView.h"

#include "playerfiles/RefreshRoot.h"
#include "shell/CMainFrame.h"
#include "skins/CListCtrlImg.h"

#include <QResizeEvent>

CMp3ListView::CMp3ListView(CMainFrame& frame) : QWidget(nullptr), frame_(frame), list_(new CListCtrlImg(this)) {
    setObjectName("CMp3ListView");
    list_->setObjectName("Mp3List");
}

void CMp3ListView::OnInitialUpdate() {
    list_->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Size"), QStringLiteral("Type")});
    playerfiles::B_RefreshRoot(frame_.hub());
}

void CMp3ListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    list_->setGeometry(0, 0, width(), height());
}
