/*
 * Wraps one POSIX file descriptor that a single object owns and closes, with -1 standing for no
 * open file. Reads name their own offset and leave the file position alone, while writes go on
 * from the current position. Both repeat partial and interrupted calls until the count is reached,
 * the file ends or an error comes.
 */
#include "transfers/PcFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace transfers {

PcFile& PcFile::operator=(PcFile&& other) noexcept {
    // Without this test, assigning a file to itself would close its own descriptor.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

PcFile PcFile::openForReading(const std::string& path) {
    return PcFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

void PcFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::int64_t PcFile::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::vector<std::uint8_t> PcFile::readAt(std::uint64_t offset, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    bytes.resize(readInto(offset, bytes.data(), count));
    return bytes;
}

// End of file and a read error look the same to the caller: a count below the one asked for.
std::size_t PcFile::readInto(std::uint64_t offset, std::uint8_t* out, std::size_t count) const {
    std::size_t done = 0;
    while (fd_ >= 0 && done < count) {
        const ssize_t got = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// On false, the bytes written so far stay in the file.
bool PcFile::writeAll(const std::uint8_t* data, std::size_t count) const {
    std::size_t done = 0;
    while (fd_ >= 0 && done < count) {
        const ssize_t put = ::write(fd_, data + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return done == count;
}

}  // namespace transfers
