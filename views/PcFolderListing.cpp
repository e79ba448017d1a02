// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PcFolderListing.h"

#include "platform/PcFolder.h"
#include "views/PcFileTexts.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

constexpr int NoPattern = -1;

// The size test comes first: with a name shorter than the suffix, name.end() minus the suffix
// length would point before the name.
bool endsWithIgnoringCase(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          // Bytes of non-ASCII names can be negative as char, which tolower does
                          // not accept; hence the unsigned char.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

// The audio pattern a name matches ("*.mp3" is every name that ends with ".mp3", letter
// case ignored); NoPattern for none.
int audioPatternOf(std::string_view name) {
    // The result is an index into AudioPatterns, which readPcFolder also uses as the order of its
    // groups.
    for (std::size_t pattern = 0; pattern < std::size(AudioPatterns); ++pattern) {
        const std::string_view suffix = std::string_view(AudioPatterns[pattern]).substr(1);  // after the '*'
        if (endsWithIgnoringCase(name, suffix))
            return static_cast<int>(pattern);
    }
    return NoPattern;
}

// Holds the moment only; dateText turns it into local time when the cell's text is made.
QDateTime utcTime(std::int64_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); }

// `folder` must already end with '/', since the path is a plain joining of the two; both callers
// see to that.
PcFileInfo recordOf(const QString& folder, const platform::PcFolderFile& file) {
    PcFileInfo info;
    // fromRawData copies nothing: the array borrows the bytes of file.name and must not outlive
    // this statement. decodeName makes the QString that is kept.
    info.name = QFile::decodeName(QByteArray::fromRawData(file.name.data(), static_cast<qsizetype>(file.name.size())));
    info.nameBytes = file.name;
    info.path = folder + info.name;
    info.size = file.size;
    info.type = pcfiletexts::typeText(info.name);
    info.created = utcTime(file.createdSeconds);
    info.accessed = utcTime(file.accessedSeconds);
    info.written = utcTime(file.writtenSeconds);
    // Hidden means a leading dot in the name. The archive and system marks are not set here and
    // keep their 0.
    info.hidden = info.name.startsWith('.') ? 1 : 0;
    info.readOnly = file.readOnly ? 1 : 0;
    return info;
}

}  // namespace

std::vector<PcFileInfo> readPcFolder(const QString& folder, bool allFiles) {
    // Every file, hidden ones too; no folders, and nothing that is not a file (sockets,
    // links that lead nowhere). One read of the folder: the patterns are matched here.
    QString base = folder;
    if (!base.endsWith('/'))
        base += '/';
    // The filter works on the undecoded name bytes, the same bytes audioPatternOf gets again below
    // for the grouping.
    const std::vector<platform::PcFolderFile> files = platform::readPcFolderFiles(
        QFile::encodeName(base).toStdString(),
        [allFiles](std::string_view name) { return allFiles || audioPatternOf(name) != NoPattern; });
    std::vector<PcFileInfo> records;
    records.reserve(files.size());
    if (allFiles) {
        for (const platform::PcFolderFile& file : files)
            records.push_back(recordOf(base, file));
        return records;
    }
    // Pattern by pattern, as a search per pattern finds them.
    std::vector<int> patterns;
    // patterns[i] belongs to files[i], so each name is matched once here rather than in every pass
    // below.
    patterns.reserve(files.size());
    for (const platform::PcFolderFile& file : files)
        patterns.push_back(audioPatternOf(file.name));
    // One pass per pattern keeps the files' own order inside each group: b.mp3, a.wma, c.mp3 come
    // out as b.mp3, c.mp3, a.wma.
    for (int pattern = 0; pattern < static_cast<int>(std::size(AudioPatterns)); ++pattern)
        for (std::size_t i = 0; i < files.size(); ++i)
            if (patterns[i] == pattern)
                records.push_back(recordOf(base, files[i]));
    return records;
}

std::optional<PcFileInfo> readPcFolderRecord(const QString& folder, const QString& name) {
    QString base = folder;
    if (!base.endsWith('/'))
        base += '/';
    // No audio pattern is applied here: any name asked for gets its record if the file is found.
    const std::optional<platform::PcFolderFile> file =
        platform::readPcFolderFile(QFile::encodeName(base).toStdString(), QFile::encodeName(name).toStdString());
    if (!file)
        return std::nullopt;
    return recordOf(base, *file);
}

// The lengths count too, as both ends are given to std::equal. Created and accessed times are left
// out, so a file that was merely read does not make followShownFolder rebuild the rows.
bool sameListing(const std::vector<PcFileInfo>& a, const std::vector<PcFileInfo>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PcFileInfo& x, const PcFileInfo& y) {
        return x.name == y.name && x.size == y.size && x.written == y.written && x.readOnly == y.readOnly;
    });
}
