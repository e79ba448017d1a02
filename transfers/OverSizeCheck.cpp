#include "transfers/OverSizeCheck.h"

#include "transfers/NameText.h"
#include "transfers/PcFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace transfers {

namespace {

// Writes the new content beside the file and renames it over the file once it is on disk.
bool replaceThroughBak(const std::string& path, const std::vector<std::uint8_t>& content, mode_t mode) {
    const std::string bak = path + ".bak";
    PcFile out(::open(bak.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.isOpen())
        return false;
    const bool written = out.writeAll(content.data(), content.size()) && ::fchmod(out.fd(), mode & 07777) == 0 &&
                         ::fsync(out.fd()) == 0;
    out.close();
    if (!written || ::rename(bak.c_str(), path.c_str()) != 0) {
        ::unlink(bak.c_str());
        return false;
    }
    // Make the rename itself durable; the content is already in place either way.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    PcFile dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen())
        ::fsync(dir.fd());
    return true;
}

}  // namespace

std::optional<std::size_t> firstEvenFrameSync(std::span<const std::uint8_t> bytes, std::size_t limit) {
    for (std::size_t e = 0; e < limit && e + 1 < bytes.size(); e += 2)
        if (bytes[e] == 0xFF && (bytes[e + 1] & 0xE0) == 0xE0)
            return e;
    return std::nullopt;
}

OverSizeOutcome checkOverSizeFile(const std::string& path, const std::string& name) {
    if (upperAscii(name).find(".MP3") == std::string::npos)
        return OverSizeOutcome::NotMp3;
    PcFile file = PcFile::openForReading(path);
    if (!file.isOpen())
        return OverSizeOutcome::Unreadable;
    const std::int64_t size = file.size();
    if (size <= static_cast<std::int64_t>(OverSizeLimit))
        return OverSizeOutcome::SmallEnough;
    if (firstEvenFrameSync(file.readAt(0, OverSizeLimit), OverSizeLimit))
        return OverSizeOutcome::SyncInTime;

    const std::vector<std::uint8_t> whole = file.readAt(0, static_cast<std::size_t>(size));
    const std::optional<std::size_t> sync = firstEvenFrameSync(whole);
    if (!sync)
        return OverSizeOutcome::NoSync;
    struct stat st {};
    if (static_cast<std::int64_t>(whole.size()) != size || ::fstat(file.fd(), &st) != 0)
        return OverSizeOutcome::RewriteFailed;
    file.close();

    std::vector<std::uint8_t> content;
    content.reserve(OverSizeKeep + whole.size() - *sync);
    content.insert(content.end(), whole.begin(), whole.begin() + OverSizeKeep);
    content.insert(content.end(), whole.begin() + static_cast<std::ptrdiff_t>(*sync), whole.end());
    return replaceThroughBak(path, content, st.st_mode) ? OverSizeOutcome::Rewritten : OverSizeOutcome::RewriteFailed;
}

void CheckOverSize(playerfiles::PlayerFrame& frame) {
    const std::string folder = frame.ui.pcFolder();
    for (const std::string& name : frame.ui.pcSelectedNames())
        checkOverSizeFile(folder + name, name);
}

}  // namespace transfers
