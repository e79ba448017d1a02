#include "shell/HelpLauncher.h"

#include "platform/LanguageId.h"

#include <QCoreApplication>
#include <QKeyEvent>

HelpLauncher::HelpLauncher(std::function<bool(const QUrl&)> openUrl, int languageId, QObject* parent)
    : QObject(parent), openUrl_(std::move(openUrl)), languageId_(languageId) {}

QString HelpLauncher::helpPageName(int languageId) {
    return languageId == platform::KoreanLanguageId ? QStringLiteral("zk71e.htm") : QStringLiteral("zk71e_eng.htm");
}

QUrl HelpLauncher::helpPageUrl() const {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + '/' + helpPageName(languageId_));
}

bool HelpLauncher::eventFilter(QObject* watched, QEvent* event) {
    // A key press is offered to the focus widget and then to each parent that leaves it;
    // taking it at the first offer opens the page once.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            if (!key->isAutoRepeat() && openUrl_)
                openUrl_(helpPageUrl());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
