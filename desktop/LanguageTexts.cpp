// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/LanguageTexts.h"

#include "languages/CatalogueLanguages.h"
#include "languages/InstalledCatalogue.h"

#include <QLibraryInfo>

namespace desktop {

namespace {

// Switches two catalogues, the program's own and Qt's, to the language of an id. Each is a
// function's static, made at first use and kept between calls.
languages::InstalledCatalogue& programTexts() {
    static languages::InstalledCatalogue catalogue;
    return catalogue;
}

languages::InstalledCatalogue& qtTexts() {
    static languages::InstalledCatalogue catalogue;
    return catalogue;
}

}  // namespace

bool followLanguageInTexts(int languageId) {
    const char* language = languages::catalogueLanguage(languageId);
    if (!language) {
        programTexts().clear();
        qtTexts().clear();
        return true;
    }
    const QString name = QString::fromLatin1(language);
    if (!programTexts().install(QStringLiteral(":/i18n/playerdesk_") + name))
        qWarning("PlayerDesk: its catalogue for \"%s\" is not built in; its texts stay English", language);
    // Only Qt's catalogue decides the result; a missing one of the program's gives the warning
    // above and nothing more.
    return qtTexts().install(QStringLiteral("qt_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace desktop
