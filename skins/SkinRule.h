// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin rule the three views apply once, at their first display: the picture named in
// the settings when it is a usable file; a usable file that is no picture the views can
// load leaves them without a background (plain controls); any other path, the built-in
// default.

#include "skins/SkinPicture.h"

#include <QString>

namespace skins {

template <class Control>
void applySkin(Control& control, const QString& storedPath) {
    if (usableSkinFile(storedPath))
        control.SetBkImage(storedPath);
    else
        control.SetBkImage(IDB_DEFAULT);
}

}  // namespace skins
