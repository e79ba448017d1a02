// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PutChecks.h"

#include "platform/CodePage.h"
#include "transfers/NameText.h"

namespace cli {

namespace {

// Finds the first reason why the player cannot store a name, checking its encoding, then its
// length, then each character.
constexpr std::size_t MaxLongNameUnits = 247;  // 19 long-name slots of 13 units in a directory record

}  // namespace

Cause nameRefusal(const std::string& playerName) {
    const std::u16string units = platform::utf8ToUtf16(playerName);
    // Bytes that are not valid UTF-8 do not survive the way to UTF-16 and back, so a difference
    // reveals them.
    if (platform::utf16ToUtf8(units) != playerName)
        return "its name is not UTF-8 text";
    // 247 units pass and 248 do not; a character outside the basic plane, such as an emoji, counts
    // as two.
    if (units.size() > MaxLongNameUnits)
        return {"its name is " + std::to_string(units.size()) + " UTF-16 units long; the player takes " +
                    std::to_string(MaxLongNameUnits) + " at most",
                "its name is too long for the player (" + std::to_string(MaxLongNameUnits) + " UTF-16 units at most)",
                std::to_string(units.size()) + " units"};
    for (char16_t unit : units) {
        if (unit < transfers::FirstPrintableInFatNames)
            return "its name holds a control character, which the player's FAT cannot store";
        if (transfers::RefusedInFatNames.find(unit) != std::u16string_view::npos)
            return std::string("its name holds '") + static_cast<char>(unit) + "', which the player's FAT cannot store";
    }
    return {};
}

}  // namespace cli
