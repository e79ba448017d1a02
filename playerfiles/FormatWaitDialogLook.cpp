// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/FormatWaitDialogLook.h"

#include "platform/LanguageId.h"

namespace playerfiles {

// Chooses text and font together, so the Korean wording gets a Korean face; height and weight keep
// their defaults.
WaitDialogLook formatWaitDialogLook(int langid) {
    if (langid == platform::KoreanLanguageId)
        return {"초기화중입니다. 잠시만 기다려 주십시오.", "굴림"};
    return {"Formatting. Please wait...", "FixedSys"};
}

}  // namespace playerfiles
