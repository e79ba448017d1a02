// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The format wait dialog: caption "Format", the format picture and one centred text whose
// words and font follow the system language ("Formatting. Please wait..." in "FixedSys",
// or the Korean text in "굴림"), 12 pixels high. Shown modeless while the player formats.

#include <QDialog>

class QLabel;

class DlgWait : public QDialog {
    Q_OBJECT
public:
    DlgWait(QWidget* parent, int languageId);
    QLabel* textControl() const { return text_; }

private:
    QLabel* text_;
};
