// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the format wait dialog shows, by the system language: its one centred text and
// the font it is drawn in (12 pixels high, normal weight, Hangul character set, in both
// languages). The delete wait dialog's text does not change with the language.

#include <string>

namespace playerfiles {

struct WaitDialogLook {
    std::string text;  // UTF-8
    std::string fontFace;
    int fontPixelHeight = 12;
    int fontWeight = 400;
};

WaitDialogLook formatWaitDialogLook(int langid);

inline constexpr const char* FormatWaitCaption = "Format";
inline constexpr const char* DeleteWaitCaption = "Delete";
inline constexpr const char* DeleteWaitText = "Deleting. Please wait ...";

}  // namespace playerfiles
