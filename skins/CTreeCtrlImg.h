#pragma once
// The folder tree of the PC folder tree view: a QTreeWidget with one column.

#include <QTreeWidget>

class CTreeCtrlImg : public QTreeWidget {
    Q_OBJECT
public:
    explicit CTreeCtrlImg(QWidget* parent = nullptr);
};
