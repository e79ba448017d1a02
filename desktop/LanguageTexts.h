// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's texts in the program's language: its own catalogue (built from
// resources/translations/ into the program) and Qt's texts (the buttons of message boxes,
// the file dialog, from Debian's Qt translations). The language id picks the catalogue
// (languages::catalogueLanguage); every other language shows the texts as written.

namespace desktop {

// Installs PlayerDesk's catalogue and Qt's translation for `languageId`, or removes both
// for a language that has none. Views made afterwards show their texts in it. False when
// Qt's translation could not be loaded (Qt's own buttons stay English).
bool followLanguageInTexts(int languageId);

}  // namespace desktop
