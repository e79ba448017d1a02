#include "transfers/WriteFileSource.h"

#include "platform/CodePage.h"
#include "transfers/NameText.h"
#include "transfers/VbrHeader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

namespace transfers {

std::optional<FatTimestamp> creationTimestamp(const PcFile& file) {
    struct statx sx {};
    if (!file.isOpen() || ::statx(file.fd(), "", AT_EMPTY_PATH, STATX_BTIME, &sx) != 0 ||
        (sx.stx_mask & STATX_BTIME) == 0)
        return std::nullopt;
    const std::time_t seconds = static_cast<std::time_t>(sx.stx_btime.tv_sec);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    return fatTimestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

WriteFileDescription describePcFile(const PcFile& file, const std::string& name, int languageId) {
    WriteFileDescription description;
    description.longName = platform::utf8ToUtf16(name);
    description.nameBytes = platform::utf16ToCodePage(description.longName, platform::ansiCodePage(languageId));
    description.created = creationTimestamp(file);
    description.vbrHeader = upperAscii(name).find(".MP3") != std::string::npos && fileHasVbrHeader(file);
    const std::int64_t size = file.size();
    description.size = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    return description;
}

}  // namespace transfers
