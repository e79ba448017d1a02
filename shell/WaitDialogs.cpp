// SPDX-License-Identifier: GPL-3.0-or-later
// The two wait dialogs share their layout: the command's picture on the left and one
// centred text.

#include "shell/DelWait.h"
#include "shell/DlgWait.h"

#include "playerfiles/FormatWaitDialogLook.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

namespace {

// The box the icon is rendered into; the drawing is scaled to fit it.
constexpr int PictureSize = 32;
constexpr int MinimumTextWidth = 240;

// Returns the text label so that the dialog can keep it in text_ and restyle it later, as DlgWait
// does with its font. The layout and both labels are children of the dialog, which deletes them.
QLabel* buildWaitDialog(QDialog& dialog, const char* caption, const QString& iconPath, const QString& text) {
    dialog.setWindowTitle(QString::fromUtf8(caption));
    // With show() the other windows stay usable; exec() would make the dialog modal in spite of
    // this.
    dialog.setModal(false);
    auto* layout = new QHBoxLayout(&dialog);
    auto* picture = new QLabel(&dialog);
    picture->setPixmap(QIcon(iconPath).pixmap(PictureSize, PictureSize));
    picture->setAccessibleName(QString::fromUtf8(caption));  // the command's picture
    layout->addWidget(picture);
    auto* label = new QLabel(text, &dialog);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(MinimumTextWidth);
    // Stretch 1 against the picture's 0 gives spare width to the text, which stays centred beside
    // the picture.
    layout->addWidget(label, 1);
    return label;
}

}  // namespace

DelWait::DelWait(QWidget* parent) : QDialog(parent) {
    setObjectName("DelWait");
    text_ = buildWaitDialog(*this, playerfiles::DeleteWaitCaption, QStringLiteral(":/icons/delete.svg"),
                            QString::fromUtf8(playerfiles::DeleteWaitText));
}

DlgWait::DlgWait(QWidget* parent, int languageId) : QDialog(parent) {
    setObjectName("DlgWait");
    const playerfiles::WaitDialogLook look = playerfiles::formatWaitDialogLook(languageId);
    text_ = buildWaitDialog(*this, playerfiles::FormatWaitCaption, QStringLiteral(":/icons/format.svg"),
                            QString::fromStdString(look.text));
    // Set on the label alone. The weight is cast, not converted, so the look must give it on
    // QFont::Weight's scale.
    QFont font(QString::fromStdString(look.fontFace));
    font.setPixelSize(look.fontPixelHeight);
    font.setWeight(static_cast<QFont::Weight>(look.fontWeight));
    text_->setFont(font);
}
