#pragma once
// The report list of the PC and player file lists: a flat QTreeWidget whose rows are
// whole-row selected items of text columns.

#include <QTreeWidget>

class CListCtrlImg : public QTreeWidget {
    Q_OBJECT
public:
    explicit CListCtrlImg(QWidget* parent = nullptr);

    // Rows are top-level items.
    int GetItemCount() const { return topLevelItemCount(); }
    QString GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);
    // Selected rows in ascending order.
    std::vector<int> selectedRows() const;
    void selectRows(const std::vector<int>& rows);
};
