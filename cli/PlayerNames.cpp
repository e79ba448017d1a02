// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlayerNames.h"

#include "transfers/NameText.h"

#include <algorithm>

namespace cli {

namespace {

// Turns names typed by a user into row numbers of the player's file list. A lookup reads two
// places by the same row number: the displayed rows in session.ui and the short names in
// session.frame.table, so both must already be filled and in the same order. With an empty list,
// each name ends up in the missing ones.
constexpr std::size_t ShortBaseLength = 8;
constexpr std::size_t ShortTextLength = 12;  // 8 name characters, '.', 3 extension characters

std::string trimSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

std::string compactShortName(const std::string& text) {
    // Only the padded form is split: 12 characters with the dot at index 8. Any other text just
    // loses its trailing spaces.
    if (text.size() != ShortTextLength || text[ShortBaseLength] != '.')
        return trimSpaces(text);
    const std::string base = trimSpaces(text.substr(0, ShortBaseLength));
    const std::string extension = trimSpaces(text.substr(ShortBaseLength + 1));
    // A blank extension drops the dot too, so "README  .   " becomes "README".
    return extension.empty() ? base : base + "." + extension;
}

std::optional<int> findPlayerRow(CliSession& session, const std::string& name) {
    const auto& rows = session.ui.rows();
    // The cap matters because the last pass uses the row number to index the table as well.
    const int count = std::min<int>(static_cast<int>(rows.size()), playerfiles::MaxPlayerFiles);
    const std::string folded = transfers::upperAscii(name);
    auto firstRow = [&](auto matches) -> std::optional<int> {
        for (int row = 0; row < count; ++row)
            if (matches(row))
                return row;
        return std::nullopt;
    };
    // Each pass covers the whole list before a looser one starts, so an exact match in row 9 beats
    // a case-insensitive one in row 2.
    if (auto row = firstRow([&](int r) { return rows[static_cast<std::size_t>(r)][0] == name; }))
        return row;
    if (auto row =
            firstRow([&](int r) { return transfers::upperAscii(rows[static_cast<std::size_t>(r)][0]) == folded; }))
        return row;
    return firstRow([&](int r) {
        return transfers::upperAscii(compactShortName(session.frame.table.szFilename[static_cast<std::size_t>(r)])) ==
               folded;
    });
}

NamedRows findPlayerRows(CliSession& session, const std::vector<std::string>& names) {
    NamedRows found;
    for (const std::string& name : names) {
        const std::optional<int> row = findPlayerRow(session, name);
        // Two spellings of one file, such as "a.mp3" and "A.MP3", can resolve to the same row,
        // which is kept once; missing names are not merged.
        if (!row)
            found.missing.push_back(name);
        else if (std::find(found.rows.begin(), found.rows.end(), *row) == found.rows.end())
            found.rows.push_back(*row);
    }
    return found;
}

}  // namespace cli
