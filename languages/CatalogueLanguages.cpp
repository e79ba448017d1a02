// SPDX-License-Identifier: GPL-3.0-or-later
#include "languages/CatalogueLanguages.h"

#include "platform/LanguageId.h"

namespace languages {

namespace {

// Maps a language id to its catalogue name by scanning a constant table from the top; the first
// matching row wins.
struct CatalogueLanguage {
    int languageId;
    const char* name;
};
constexpr CatalogueLanguage Catalogues[] = {{platform::KoreanLanguageId, "ko"}};

}  // namespace

const char* catalogueLanguage(int languageId) {
    for (const CatalogueLanguage& catalogue : Catalogues)
        if (catalogue.languageId == languageId)
            return catalogue.name;
    // Reached for every id but Korean's.
    return nullptr;
}

}  // namespace languages
