// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/ConverterLanguage.h"

#include "languages/CatalogueLanguages.h"
#include "languages/InstalledCatalogue.h"
#include "platform/LanguageId.h"

namespace soundshift {

// Keeps at most one translation catalogue in use for the converter's texts. An id without a
// catalogue language clears it and counts as success; false means that a catalogue could not be
// installed.
bool followLanguageInTexts(int languageId) {
    // Static, so the installed catalogue outlives this call and the next one can replace it.
    static languages::InstalledCatalogue installed;
    const char* language = languages::catalogueLanguage(languageId);
    if (!language) {
        installed.clear();
        return true;
    }
    if (!installed.install(QStringLiteral(":/i18n/soundshift_") + QString::fromLatin1(language))) {
        qWarning("SoundShift: its catalogue for \"%s\" is not built in; its texts stay English", language);
        return false;
    }
    return true;
}

bool followSystemLanguage() { return followLanguageInTexts(platform::systemLanguageId()); }

}  // namespace soundshift
