// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The delete wait dialog: caption "Delete", the delete picture and the centred text
// "Deleting. Please wait ...". Shown modeless while files are erased; it has no behaviour
// of its own.

#include <QDialog>

class QLabel;

class DelWait : public QDialog {
    Q_OBJECT
public:
    explicit DelWait(QWidget* parent);
    QLabel* textControl() const { return text_; }

private:
    QLabel* text_;
};
