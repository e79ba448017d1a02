// SPDX-License-Identifier: GPL-3.0-or-later
#ifdef _WIN32

#include "platform/PcFile.h"

#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

// Seconds between 1601-01-01 (file times) and 1970-01-01 (time_t), and file-time ticks per second.
constexpr std::int64_t EpochDifferenceSeconds = 11644473600;
constexpr std::int64_t FileTimeTicksPerSecond = 10000000;
// One ReadFile or WriteFile moves at most this much.
constexpr std::size_t MaxTransfer = 1u << 30;

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Measures first, then converts. The empty path returns early because MultiByteToWideChar treats a
// length of 0 as an error. The length is passed without a terminator; the wstring supplies its own
// for c_str().
std::wstring widePath(const std::string& path) {
    if (path.empty())
        return {};
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), units);
    return wide;
}

}  // namespace

PcFile PcFile::openForReading(const std::string& path, std::string* whyNot) {
    // Others may go on reading and writing the file, but cannot delete or rename it while it is
    // open here. Without FILE_FLAG_BACKUP_SEMANTICS a folder fails to open, so its reason is the
    // system's text, not NotRegularFileText.
    const HANDLE handle = ::CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // INVALID_HANDLE_VALUE is -1, the same as NoHandle, so a failed open becomes a PcFile that is
    // not open. Owning the handle from here on also closes it when the type check below refuses
    // it.
    PcFile file(reinterpret_cast<std::intptr_t>(handle));
    if (!file.isOpen()) {
        if (whyNot)
            *whyNot = lastPcErrorText();
        return file;
    }
    // A pipe or a device under a file's name is not read.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        if (whyNot)
            *whyNot = NotRegularFileText;
        return PcFile();
    }
    return file;
}

PcFile PcFile::createNew(const std::string& path, bool& existed) {
    // CREATE_NEW checks and creates in one step, so no other program's file can be overwritten.
    // Share mode 0 keeps everyone else from opening the file until this handle is closed.
    const HANDLE file =
        ::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    existed = file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS;
    return PcFile(reinterpret_cast<std::intptr_t>(file));
}

PcFile PcFile::createUnnamed(const std::string&) {
    return PcFile();  // no nameless files here: the transfers fall back to a named temporary file
}

bool PcFile::linkAs(const std::string&, bool& existed) const {
    existed = false;
    return false;
}

void PcFile::close() {
    if (isOpen())
        ::CloseHandle(handleOf(handle_));
    handle_ = NoHandle;
}

std::int64_t PcFile::size() const {
    LARGE_INTEGER bytes{};
    if (!isOpen() || !::GetFileSizeEx(handleOf(handle_), &bytes))
        return -1;
    return static_cast<std::int64_t>(bytes.QuadPart);
}

std::size_t PcFile::readInto(std::uint64_t offset, std::uint8_t* out, std::size_t count) const {
    std::size_t done = 0;
    while (isOpen() && done < count) {
        OVERLAPPED at{};
        const std::uint64_t position = offset + done;
        // The 64-bit position goes in as two halves: 0x180000000 (6 GiB) gives Offset 0x80000000
        // and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD got = 0;
        // Limited before the cast, as a DWORD holds 32 bits: a count of 4 GiB would become 0, but
        // here it goes in four calls of 1 GiB.
        const DWORD want = static_cast<DWORD>(std::min(count - done, MaxTransfer));
        // The end of the file and a real error both stop the loop, so the caller sees only a short
        // count.
        if (!::ReadFile(handleOf(handle_), out + done, want, &got, &at) || got == 0)
            break;
        done += got;
    }
    return done;
}

bool PcFile::writeAll(const std::uint8_t* data, std::size_t count) const {
    std::size_t done = 0;
    while (isOpen() && done < count) {
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(std::min(count - done, MaxTransfer));
        if (!::WriteFile(handleOf(handle_), data + done, want, &put, nullptr) || put == 0)
            return false;
        done += put;
    }
    // A file that is not open skips the loop, so this is true only for a count of 0.
    return done == count;
}

bool PcFile::writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t count) const {
    std::size_t done = 0;
    while (isOpen() && done < count) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset + done);
        at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(std::min(count - done, MaxTransfer));
        if (!::WriteFile(handleOf(handle_), data + done, want, &put, &at) || put == 0)
            return false;
        done += put;
    }
    return done == count;
}

void PcFile::startWriteBack(std::uint64_t, std::uint64_t) const {
    // No call starts a write-back without waiting for it; the system's lazy writer does it.
}

void PcFile::takeAccessRightsOf(const std::string&) const {
    // A new file inherits its folder's access rights, which the replaced file had as well.
}

// FlushFileBuffers needs write access, so a file from openForReading gives false.
bool PcFile::flush() const { return isOpen() && ::FlushFileBuffers(handleOf(handle_)) != 0; }

std::optional<std::tm> PcFile::localCreationTime() const {
    FILETIME created{};
    if (!isOpen() || !::GetFileTime(handleOf(handle_), &created, nullptr, nullptr))
        return std::nullopt;
    // The high half is widened before the shift; shifting a 32-bit value by 32 is undefined.
    const std::int64_t ticks =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(created.dwHighDateTime) << 32 | created.dwLowDateTime);
    // For example, 116444736000000000 ticks are 11644473600 seconds, which gives 0, the start of
    // 1970 in UTC. Fractions of a second are dropped.
    const auto seconds = static_cast<std::time_t>(ticks / FileTimeTicksPerSecond - EpochDifferenceSeconds);
    std::tm local{};
    if (::localtime_s(&local, &seconds) != 0)
        return std::nullopt;
    return local;
}

std::string lastPcErrorText() {
    // Read before anything else, since later system calls may overwrite the thread's error code.
    const DWORD code = ::GetLastError();
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string words;
    if (length > 0) {
        const int bytes =
            ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        // A failed measurement counts as 0 bytes; a negative one would turn into a huge size.
        words.resize(static_cast<std::size_t>(std::max(bytes, 0)));
        ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), words.data(), bytes, nullptr, nullptr);
    }
    ::LocalFree(text);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
        words.pop_back();
    return words.empty() ? "error " + std::to_string(code) : words;
}

bool pcPathExists(const std::string& path) {
    // Looks at a link itself, not its target, so a link that leads nowhere still counts as
    // existing.
    return ::GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool replacePcFile(const std::string& from, const std::string& to) {
    // Both files must be closed first, as handles from this class do not share deletion. Without
    // MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool movePcFileNoReplace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the system itself refuses when `to` exists, so no separate
    // check is needed that another program could slip past.
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

void removePcFile(const std::string& path) { ::DeleteFileW(widePath(path).c_str()); }

void flushPcFolder(const std::string&) {
    // MOVEFILE_WRITE_THROUGH has made the rename durable already.
}

}  // namespace platform

#endif  // _WIN32
