// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/ShellSeams.h"

#include "platform/DevicePath.h"

#include "desktop/BrowserLauncher.h"
#include "desktop/StagingFolders.h"
#include "platform/LanguageId.h"

#include <QCoreApplication>
#include <QDrag>
#include <QFileDialog>
#include <QMessageBox>
#include <memory>

namespace {

QMessageBox::Icon iconOf(playerfiles::MessageIcon icon) {
    switch (icon) {
    case playerfiles::MessageIcon::Error: return QMessageBox::Critical;
    case playerfiles::MessageIcon::Warning: return QMessageBox::Warning;
    case playerfiles::MessageIcon::Question: return QMessageBox::Question;
    case playerfiles::MessageIcon::Information: return QMessageBox::Information;
    case playerfiles::MessageIcon::None: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

playerfiles::MessageAnswer showBox(const MessageBoxRequest& request) {
    const bool question = request.buttons == playerfiles::MessageButtons::YesNo;
    QMessageBox box(iconOf(request.icon), QString::fromStdString(request.caption), QString::fromStdString(request.text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, request.parent);
    if (!request.detail.empty())
        box.setInformativeText(QString::fromStdString(request.detail));
    const int answer = box.exec();
    if (!question)
        return playerfiles::MessageAnswer::Ok;
    // Anything but Yes counts as No, closing the box with Escape included.
    return answer == QMessageBox::Yes ? playerfiles::MessageAnswer::Yes : playerfiles::MessageAnswer::No;
}

}  // namespace

QString chooseBitmap(QWidget* parent, const QString& initialFolder) {
    QFileDialog dialog(parent, QString(), initialFolder,
                       QCoreApplication::translate("SetupEnvironment", "Bitmap File(*.bmp)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.selectFile(QStringLiteral("*.bmp"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

ShellSeams productionSeams() {
    ShellSeams seams;
    seams.messageBox = showBox;
    seams.openUrl = [browser = std::make_shared<desktop::BrowserLauncher>()](
                        const QUrl& page, std::function<void()> failed) { browser->open(page, std::move(failed)); };
    seams.clock = &platform::SystemClock::instance();
    seams.volumes = desktopPlaces;
    seams.languageId = platform::systemLanguageId();
    seams.devicePath = QString::fromStdString(platform::defaultDevicePath());
    seams.converterProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/SoundShift");
    seams.chooseBitmapFile = chooseBitmap;
    seams.stagingPlace = StagingFolders::defaultPlace();
    seams.runDesktopDrag = [](QDrag& drag) { return drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction); };
    return seams;
}
