// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the PC file list shows of a folder: one record per file, read from the file system
// when the folder is listed.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PcFileInfo {
    QString name;            // without the folder
    std::string nameBytes;   // the name as the file system gives it (not always UTF-8)
    QString path;            // full path
    std::uint64_t size = 0;  // bytes; 64 bits, so files of 4 GiB and more show their size
    QString type;            // extension + " File"
    QDateTime created;
    QDateTime accessed;
    QDateTime written;
    int hidden = 0;
    int readOnly = 0;
    int archive = 0;
    int system = 0;
};

// The audio file patterns, in the order their files are read.
inline constexpr const char* AudioPatterns[] = {"*.mp3", "*.wma", "*.aac", "*.g726"};

// The files of `folder` (ending with '/'): with `allFiles` every file, otherwise the files
// matching the audio patterns (letter case ignored), pattern by pattern, each in the order
// the file system gives them. Folders are never listed; a folder that cannot be read gives
// no records.
std::vector<PcFileInfo> readPcFolder(const QString& folder, bool allFiles);
// The record of the file `name` (as the file system gives it) in `folder`, read now; nothing
// when it is not a regular file there.
std::optional<PcFileInfo> readPcFolderRecord(const QString& folder, const QString& name);
// Whether two listings show the same: the same files, sizes and dates, in the same order.
bool sameListing(const std::vector<PcFileInfo>& a, const std::vector<PcFileInfo>& b);
