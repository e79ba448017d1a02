// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/NameText.h"

namespace transfers {

std::string upperAscii(std::string_view text) {
    std::string out(text);
    // The plain range test does not depend on the locale and leaves bytes above 127 alone.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty `from` matches at every position, so the loop would not end.
    if (from.empty())
        return text;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps over the inserted text, so a `to` that contains `from` is not replaced again.
        at += to.size();
    }
    return text;
}

bool endsWith(std::string_view text, std::string_view tail) {
    // The length test comes first because substr throws when the wrapped start lies past the end.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string charactersNoFatNameHolds(std::string_view name) {
    std::string found;
    for (const char c : name) {
        const auto unit = static_cast<unsigned char>(c);
        const bool refused = unit < FirstPrintableInFatNames ||
                             RefusedInFatNames.find(static_cast<char16_t>(unit)) != std::u16string_view::npos;
        if (refused && found.find(c) == std::string::npos)
            found += found.empty() ? std::string(1, c) : std::string(" ") + c;
    }
    return found;
}

}  // namespace transfers
