#include "views/CPcListView.h"

#include "shell/CMainFrame.h"
#include "skins/CListCtrlImg.h"

#include <QResizeEvent>

CPcListView::CPcListView(CMainFrame& frame) : QWidget(nullptr), frame_(frame), list_(new CListCtrlImg(this)) {
    setObjectName("CPcListView");
    list_->setObjectName("PcList");
}

void CPcListView::OnInitialUpdate() {}

void CPcListView::LoadFolder(const QString& folder) { shownFolder_ = folder; }

std::vector<std::string> CPcListView::selectedNames() const {
    std::vector<std::string> names;
    for (int row : list_->selectedRows())
        names.push_back(list_->GetItemText(row, 0).toStdString());
    return names;
}

int CPcListView::IsVoiceFile(const QString& name) {
    return name.size() >= 5 && name.endsWith(QStringLiteral(".G726"), Qt::CaseInsensitive) ? 1 : 0;
}

void CPcListView::StopPreview() { m_playing = 0; }

void CPcListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    list_->setGeometry(0, 0, width(), height());
}
