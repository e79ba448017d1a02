// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (the buttons of message boxes, the file dialog) in the program's language:
// Debian's Qt translations, loaded for Korean.

namespace desktop {

// Installs Qt's translation for `languageId` (Korean), or removes it for any other language.
// False when the language has one and it could not be loaded (Qt's texts stay English).
bool followLanguageInQtTexts(int languageId);

}  // namespace desktop
