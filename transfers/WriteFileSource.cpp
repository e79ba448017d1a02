// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/WriteFileSource.h"

#include "platform/CodePage.h"
#include "transfers/NameText.h"
#include "transfers/VbrHeader.h"

namespace transfers {

// Gathers from an open PC file what the command needs; the creation time is packed as FAT values
// after the C library's year from 1900 and month from 0 are adjusted, and stays empty if it cannot
// be read.
std::optional<FatTimestamp> creationTimestamp(const PcFile& file) {
    const std::optional<std::tm> local = file.localCreationTime();
    if (!local)
        return std::nullopt;
    return fatTimestamp(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min);
}

WriteFileDescription describePcFile(const PcFile& file, const std::string& name, int languageId) {
    WriteFileDescription description;
    description.longName = platform::utf8ToUtf16(name);
    description.nameBytes = platform::utf16ToCodePage(description.longName, platform::ansiCodePage(languageId));
    description.created = creationTimestamp(file);
    // The file is searched for a header only when ".MP3", in whatever case, occurs somewhere in
    // the name.
    description.vbrHeader = upperAscii(name).find(".MP3") != std::string::npos && fileHasVbrHeader(file);
    const std::int64_t size = file.size();
    description.size = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    return description;
}

}  // namespace transfers
