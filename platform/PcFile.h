// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC's files as the transfers use them: a file held open for one transfer step (read
// at offsets, written in order, flushed), and the few path operations around it. Each
// system has its implementation (PcFilePosix.cpp, PcFileWin32.cpp); paths are UTF-8.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The reason openForReading gives for something that is not a regular file.
inline constexpr const char* NotRegularFileText = "not a regular file";

// Owns one open PC file and closes it when it goes. Reads run to the requested count or
// the end of the file.
class PcFile {
public:
    PcFile() = default;
    ~PcFile() { close(); }
    PcFile(PcFile&& other) noexcept : handle_(std::exchange(other.handle_, NoHandle)) {}
    PcFile& operator=(PcFile&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = std::exchange(other.handle_, NoHandle);
        }
        return *this;
    }
    PcFile(const PcFile&) = delete;
    PcFile& operator=(const PcFile&) = delete;

    // Opens an existing regular file for reading; not open when that fails. A fifo, a
    // socket, a device or a folder is refused without being opened (opening a fifo would
    // wait for a writer; a device may act on being opened): `whyNot`, when given, then
    // says why in words, as it does for any other failure.
    static PcFile openForReading(const std::string& path, std::string* whyNot = nullptr);
    // Creates `path` for writing when no file is there yet. Not open when that fails;
    // `existed` then tells whether a file at `path` was the reason.
    static PcFile createNew(const std::string& path, bool& existed);
    // Creates a file without a name in `folder`, which vanishes with the program unless
    // linkAs() gives it one. Not open where the system or the file system has no such files.
    static PcFile createUnnamed(const std::string& folder);
    // Gives a file made by createUnnamed() the name `path`, where nothing is yet; false
    // when that fails (`existed`: something was at `path`).
    bool linkAs(const std::string& path, bool& existed) const;

    bool isOpen() const { return handle_ != NoHandle; }
    void close();

    // Size in bytes, or -1.
    std::int64_t size() const;
    // Up to `count` bytes from `offset`; fewer at the end of the file or on an error.
    std::vector<std::uint8_t> readAt(std::uint64_t offset, std::size_t count) const {
        std::vector<std::uint8_t> bytes(count);
        bytes.resize(readInto(offset, bytes.data(), count));
        return bytes;
    }
    // The same bytes read straight into `out`; the number read.
    std::size_t readInto(std::uint64_t offset, std::uint8_t* out, std::size_t count) const;
    // Writes all bytes after those written before; false on any error.
    bool writeAll(const std::uint8_t* data, std::size_t count) const;
    // Writes all bytes at `offset`, over bytes written before; false on any error.
    bool writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t count) const;

    // Starts writing `length` bytes from `offset` back to the disk without waiting for them;
    // only advice, flush() still waits for everything.
    void startWriteBack(std::uint64_t offset, std::uint64_t length) const;
    // Gives the file the access rights of the regular file at `path`, when there is one.
    void takeAccessRightsOf(const std::string& path) const;
    // Waits until the written bytes are on the disk; false when they may not be.
    bool flush() const;
    // When the file was created, in the local calendar, where the file system keeps that.
    std::optional<std::tm> localCreationTime() const;

private:
    // A descriptor or a system handle; both systems' "none" is -1.
    using Handle = std::intptr_t;
    static constexpr Handle NoHandle = -1;
    explicit PcFile(Handle handle) : handle_(handle) {}

    Handle handle_ = NoHandle;
};

// Why the last PC file call of this thread failed, in words (the system's error text).
std::string lastPcErrorText();

// Something (a file, a folder, a link) is at `path`.
bool pcPathExists(const std::string& path);
// Moves the file at `from` over `to`, replacing what is there; false when it stays.
bool replacePcFile(const std::string& from, const std::string& to);
// Moves the file at `from` to `to` only when nothing is at `to`; false when it stays (on
// POSIX errno is EEXIST when something was there).
bool movePcFileNoReplace(const std::string& from, const std::string& to);
void removePcFile(const std::string& path);
// Makes the folder's own entries (a file renamed into it) durable, where the system needs that.
void flushPcFolder(const std::string& folder);

}  // namespace platform
