// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/LanguageTexts.h"

#include "platform/LanguageId.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace desktop {

namespace {

// The languages with a catalogue: a translator adds a row here and a catalogue
// resources/translations/playerdesk_<name>.ts.
struct CatalogueLanguage {
    int languageId;
    const char* name;
};
constexpr CatalogueLanguage Catalogues[] = {{platform::KoreanLanguageId, "ko"}};

// One translator of each kind is installed at a time; a window in another language (tests
// make them one after another) replaces them.
std::unique_ptr<QTranslator>& installedProgramTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& installedQtTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void uninstall(std::unique_ptr<QTranslator>& translator) {
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

}  // namespace

const char* catalogueLanguage(int languageId) {
    for (const CatalogueLanguage& catalogue : Catalogues)
        if (catalogue.languageId == languageId)
            return catalogue.name;
    return nullptr;
}

bool followLanguageInTexts(int languageId) {
    uninstall(installedProgramTexts());
    uninstall(installedQtTexts());
    const char* language = catalogueLanguage(languageId);
    if (!language)
        return true;
    const QString name = QString::fromLatin1(language);

    auto program = std::make_unique<QTranslator>();
    if (program->load(QStringLiteral(":/i18n/playerdesk_") + name)) {
        QCoreApplication::installTranslator(program.get());
        installedProgramTexts() = std::move(program);
    } else {
        qWarning("PlayerDesk: its catalogue for \"%s\" is not built in; its texts stay English", language);
    }

    auto qt = std::make_unique<QTranslator>();
    if (!qt->load(QStringLiteral("qt_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(qt.get());
    installedQtTexts() = std::move(qt);
    return true;
}

}  // namespace desktop
