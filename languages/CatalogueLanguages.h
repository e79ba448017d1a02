// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The languages the programs have catalogues in, by language id. A translator adds a row to
// the table (CatalogueLanguages.cpp) and a catalogue PROGRAM_<name>.ts for each program
// under resources/translations/. Every other language shows the texts as written, in English.

namespace languages {

// The catalogues' name for a language id ("ko"), or null when the texts stay as written.
const char* catalogueLanguage(int languageId);

}  // namespace languages
