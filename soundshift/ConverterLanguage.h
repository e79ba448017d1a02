// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SoundShift's texts in the program's language. The converter takes the system's language
// (platform::systemLanguageId, from the locale), as PlayerDesk does: Korean (1042) has a
// catalogue built into the program (":/i18n/soundshift_ko", from resources/translations);
// every other language shows the texts as written. Qt's own texts (a box's OK button, a
// text box's menu) are left as Qt writes them: the converter has always shown them so.

namespace soundshift {

// Installs SoundShift's catalogue for `languageId`, or removes it for a language that has
// none. Windows made afterwards show their texts in it. False when the language has a
// catalogue that is not built in (the texts stay as written).
bool followLanguageInTexts(int languageId);

// What the program does at its start: the texts follow the system's language.
bool followSystemLanguage();

}  // namespace soundshift
