// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the PC file list's cells and of the selected-size status pane.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace pcfiletexts {

// "0 KB" for an empty file, "1 KB" up to 1023 bytes, then the whole kilobytes rounded up
// with "," between groups of three digits ("1,024 KB").
QString sizeText(std::uint64_t bytes);

// The extension followed by " File": the characters after the name's last dot ("gz File"
// for archive.tar.gz, "MP3 File" for Song.MP3); " File" for a name without a dot.
QString typeText(const QString& name);

// "yyyy/mm/dd" of `written` in local time, in the time zone last read by readTimeZone.
QString dateText(const QDateTime& written);
// Reads the system's time zone again: a listing does it once for all its dates.
void readTimeZone();

// The room a file takes for the selected size: its size rounded up to whole 16384-byte
// blocks.
std::uint64_t selectionBytes(std::uint64_t fileBytes);

// "Selected Size = %5.1fMB" of `totalBytes`.
QString selectedSizeText(std::uint64_t totalBytes);

}  // namespace pcfiletexts
