// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PluralCause.h"

#include <string_view>

namespace cli {

namespace {

struct Opening {
    std::string_view singular;
    std::string_view plural;
};

// Longer openings before the shorter ones they begin with. Only the subject's own verb
// changes: what comes after it ("the player holds ...") stays as it is.
constexpr Opening Openings[] = {
    {"is not a regular file", "are not regular files"},
    {"is not a voice file", "are not voice files"},
    {"is", "are"},
    {"does", "do"},
    {"has", "have"},
    {"exists in the folder and was kept", "exist in the folder and were kept"},
    {"exists", "exist"},
    {"cannot", "cannot"},
    {"its name is", "whose names are"},
    {"its name holds", "whose names hold"},
    {"its name", "whose names"},
    {"changed while it was", "changed while they were"},
    {"cancelled while it was", "cancelled while they were"},
    {"cancelled", "cancelled"},
};

// `text` begins with the whole words of `opening`.
bool opensWith(std::string_view text, std::string_view opening) {
    if (text.substr(0, opening.size()) != opening)
        return false;
    if (text.size() == opening.size())
        return true;
    const char next = text[opening.size()];
    return next == ' ' || next == ':' || next == ';' || next == ',' || next == '(';
}

}  // namespace

std::optional<std::string> pluralCause(const std::string& cause) {
    for (const Opening& opening : Openings)
        if (opensWith(cause, opening.singular))
            return std::string(opening.plural) + cause.substr(opening.singular.size());
    return std::nullopt;
}

}  // namespace cli
