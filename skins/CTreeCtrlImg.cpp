#include "skins/CTreeCtrlImg.h"

#include <QHeaderView>

CTreeCtrlImg::CTreeCtrlImg(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}
