// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/QtTranslations.h"

#include "platform/LanguageId.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace desktop {

bool followLanguageInQtTexts(int languageId) {
    // Remembers the installed translator between calls; this function owns it.
    static QTranslator* installed = nullptr;
    // The old translator goes first, taken out of the application before it is deleted. If loading
    // then fails, no translator of this function remains installed.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // Other languages load nothing, which counts as success.
    if (languageId != platform::KoreanLanguageId)
        return true;
    auto* translator = new QTranslator;
    if (!translator->load(QStringLiteral("qt_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace desktop
