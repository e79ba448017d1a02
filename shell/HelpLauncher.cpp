// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HelpLauncher.h"

#include "platform/LanguageId.h"
#include "shell/HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <utility>

HelpLauncher::HelpLauncher(OpenUrl openUrl, int languageId, QWidget* window)
    : QObject(window), openUrl_(std::move(openUrl)), languageId_(languageId), window_(window) {}

QString HelpLauncher::helpPageName(int languageId) {
    return languageId == platform::KoreanLanguageId ? QStringLiteral("zk71e.htm") : QStringLiteral("zk71e_eng.htm");
}

QUrl HelpLauncher::helpPageUrl() const {
    // Beside the program in the build folder; where an installation keeps them (its data
    // folder, found from the program's own folder) otherwise.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString name = helpPageName(languageId_);
    const QString installed =
        QDir::cleanPath(programFolder + QStringLiteral("/" PLAYERDESK_HELP_FROM_PROGRAM "/") + name);
    if (!QFileInfo::exists(programFolder + '/' + name) && QFileInfo::exists(installed))
        return QUrl::fromLocalFile(installed);
    return QUrl::fromLocalFile(programFolder + '/' + name);
}

bool HelpLauncher::eventFilter(QObject* watched, QEvent* event) {
    // A key press is offered to the focus widget and then to each parent that leaves it;
    // taking it at the first offer opens the page once.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            if (!key->isAutoRepeat())
                openHelp();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void HelpLauncher::openHelp() {
    const QUrl page = helpPageUrl();
    if (!openUrl_) {
        showOwnHelp(page);
        return;
    }
    openUrl_(page, [self = QPointer<HelpLauncher>(this), page] {
        if (self)
            self->showOwnHelp(page);
    });
}

void HelpLauncher::showOwnHelp(const QUrl& page) {
    if (!helpWindow_)
        helpWindow_ = new HelpWindow(window_);
    helpWindow_->showPage(page);
}
