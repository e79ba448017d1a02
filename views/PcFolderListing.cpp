#include "views/PcFolderListing.h"

#include "views/PcFileTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

PcFileInfo recordOf(const QFileInfo& file) {
    PcFileInfo info;
    info.name = file.fileName();
    info.path = file.absoluteFilePath();
    info.size = static_cast<std::uint64_t>(file.size());
    info.type = pcfiletexts::typeText(info.name);
    info.created = file.birthTime();
    info.accessed = file.lastRead();
    info.written = file.lastModified();
    info.hidden = file.isHidden() ? 1 : 0;
    info.readOnly = file.isWritable() ? 0 : 1;
    return info;
}

}  // namespace

std::vector<PcFileInfo> readPcFolder(const QString& folder, bool allFiles) {
    // Every file, hidden ones too; no folders, and nothing that is not a file (sockets,
    // links that lead nowhere).
    const QDir dir(folder);
    const QDir::Filters filters = QDir::Files | QDir::Hidden;
    QList<QStringList> passes;
    if (allFiles) {
        passes.append(QStringList());  // no pattern: names with and without a dot alike
    } else {
        for (const char* pattern : AudioPatterns)
            passes.append(QStringList{QString::fromLatin1(pattern)});  // QDir ignores case unless told
    }
    std::vector<PcFileInfo> records;
    for (const QStringList& patterns : passes)
        for (const QFileInfo& file : dir.entryInfoList(patterns, filters, QDir::NoSort))
            records.push_back(recordOf(file));
    return records;
}
