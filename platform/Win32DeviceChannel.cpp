// SPDX-License-Identifier: GPL-3.0-or-later
#ifdef _WIN32

#include "platform/Win32DeviceChannel.h"

namespace platform {

std::unique_ptr<DeviceHandle> Win32DeviceChannel::open() {
    HANDLE device = ::CreateFileA("\\\\.\\Vexlink0", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<Win32DeviceHandle>(device);
}

Win32DeviceHandle::~Win32DeviceHandle() { ::CloseHandle(device_); }

namespace {

// What an error of a request the driver completed says: the device went away, or it
// would not do the request.
LinkFailure failureOf(DWORD error) {
    switch (error) {
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NOT_READY:
    case ERROR_INVALID_HANDLE:
    case ERROR_OPERATION_ABORTED: return LinkFailure::DeviceGone;
    default: return LinkFailure::Refused;
    }
}

}  // namespace

// One request: a zeroed OVERLAPPED record and a fresh manual-reset event of its own,
// the request issued, a wait of the time-out when it is pending, and CancelIo when the
// wait runs out.
template <typename Issue>
bool Win32DeviceHandle::request(Issue issue, DWORD timeoutMs, DWORD* transferred) {
    lastFailure_ = LinkFailure::None;
    OVERLAPPED overlapped;
    ::ZeroMemory(&overlapped, sizeof(overlapped));
    overlapped.hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!overlapped.hEvent) {
        lastFailure_ = LinkFailure::DeviceGone;  // the request cannot even be made
        return false;
    }

    DWORD count = 0;
    bool ok = false;
    if (issue(&overlapped, &count)) {
        ok = true;
    } else if (const DWORD error = ::GetLastError(); error == ERROR_IO_PENDING) {
        if (::WaitForSingleObject(overlapped.hEvent, timeoutMs) == WAIT_TIMEOUT) {
            ::CancelIo(device_);
            // The cancelled request still owns `overlapped` until the driver completes it:
            // wait for that before the record goes out of scope.
            DWORD ignored = 0;
            ::GetOverlappedResult(device_, &overlapped, &ignored, TRUE);
            lastFailure_ = LinkFailure::TimedOut;
        } else {
            ok = ::GetOverlappedResult(device_, &overlapped, &count, FALSE) != 0;
            if (!ok)
                lastFailure_ = failureOf(::GetLastError());
        }
    } else {
        lastFailure_ = failureOf(error);
    }
    ::CloseHandle(overlapped.hEvent);
    if (ok && transferred)
        *transferred = count;
    return ok;
}

bool Win32DeviceHandle::control(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                                std::uint32_t outLength, std::uint32_t timeoutMs) {
    return request(
        [&](OVERLAPPED* o, DWORD* n) {
            return ::DeviceIoControl(device_, code, const_cast<std::uint8_t*>(inLength ? in : nullptr), inLength, out,
                                     outLength, n, o) != 0;
        },
        timeoutMs, nullptr);
}

bool Win32DeviceHandle::write(const std::uint8_t* data, std::uint32_t length, std::uint32_t timeoutMs) {
    return request([&](OVERLAPPED* o, DWORD* n) { return ::WriteFile(device_, data, length, n, o) != 0; }, timeoutMs,
                   nullptr);
}

bool Win32DeviceHandle::read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs,
                             std::uint32_t* transferred) {
    DWORD count = 0;
    const bool ok = request([&](OVERLAPPED* o, DWORD* n) { return ::ReadFile(device_, buffer, length, n, o) != 0; },
                            timeoutMs, &count);
    if (ok && transferred)
        *transferred = count;
    return ok;
}

}  // namespace platform

#endif
