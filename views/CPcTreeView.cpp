#include "views/CPcTreeView.h"

#include "shell/CMainFrame.h"
#include "skins/CTreeCtrlImg.h"

#include <QDir>
#include <QResizeEvent>

CPcTreeView::CPcTreeView(CMainFrame& frame) : QWidget(nullptr), frame_(frame), tree_(new CTreeCtrlImg(this)) {
    setObjectName("CPcTreeView");
    tree_->setObjectName("PcTree");
}

void CPcTreeView::OnInitialUpdate() {}

QString CPcTreeView::ItemPath(QTreeWidgetItem* item) {
    (void)item;
    return m_curPath;
}

QStringList CPcTreeView::ListSubfolders(const QString& path) {
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
}

void CPcTreeView::RestoreFolder() {}

void CPcTreeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tree_->setGeometry(0, 0, width(), height());
}
