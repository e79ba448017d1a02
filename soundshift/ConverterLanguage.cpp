// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/ConverterLanguage.h"

#include "platform/LanguageId.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace soundshift {

namespace {

// The languages with a catalogue: a translator adds a row here and a catalogue
// resources/translations/soundshift_<name>.ts.
struct CatalogueLanguage {
    int languageId;
    const char* name;
};
constexpr CatalogueLanguage Catalogues[] = {{platform::KoreanLanguageId, "ko"}};

// One catalogue is installed at a time; another language replaces it.
std::unique_ptr<QTranslator>& installedTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

const char* catalogueLanguage(int languageId) {
    for (const CatalogueLanguage& catalogue : Catalogues)
        if (catalogue.languageId == languageId)
            return catalogue.name;
    return nullptr;
}

bool followLanguageInTexts(int languageId) {
    std::unique_ptr<QTranslator>& installed = installedTexts();
    if (installed)
        QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    const char* language = catalogueLanguage(languageId);
    if (!language)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/soundshift_") + QString::fromLatin1(language))) {
        qWarning("SoundShift: its catalogue for \"%s\" is not built in; its texts stay English", language);
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

bool followSystemLanguage() { return followLanguageInTexts(platform::systemLanguageId()); }

}  // namespace soundshift
