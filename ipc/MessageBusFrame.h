// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames the window-message bus exchanges on its local sockets. Integers are
// little-endian; titles are UTF-8.
//
//   frame:    u32 body length, then the body (at most MaxFrameBody bytes)
//   body:     u8 kind, u32 request id, then the kind's fields:
//     Hello   u32 magic, u16 n + n bytes: the title wanted, u16 m + m bytes: the sender's title
//     Welcome u16 n + n bytes: the title this server holds
//     Request u32 message id, u64 wParam, i64 lParam, u8 record flag (0 or 1),
//             with a record: u32 tag, u32 n + n bytes
//     Reply   i64 result
//
// A connection starts with the sender's Hello and the receiver's Welcome; then the sender
// sends Requests and the receiver answers each with a Reply carrying the request's id.
// A body must hold exactly its kind's fields; anything else is malformed.

#include "ipc/MessageBus.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ipc::busframe {

enum class Kind : std::uint8_t { Hello = 1, Welcome = 2, Request = 3, Reply = 4 };

constexpr std::size_t LengthFieldSize = 4;
// Offsets inside the body.
constexpr std::size_t KindOffset = 0;
constexpr std::size_t RequestIdOffset = 1;
constexpr std::size_t FieldsOffset = 5;

constexpr std::uint32_t HelloMagic = 0x31424450;  // "PDB1" as it lies in the frame
constexpr std::size_t TitleLengthSize = 2;
constexpr std::size_t MaxTitleBytes = 1024;
// Request: id 4, wParam 8, lParam 8, record flag 1; a record adds tag 4 and length 4.
constexpr std::size_t RequestFieldsSize = 21;
constexpr std::size_t RecordHeaderSize = 8;
constexpr std::size_t ReplyFieldsSize = 8;

// The largest body either side accepts; a larger length closes the connection.
constexpr std::uint32_t MaxFrameBody = 64 * 1024;
// The most record bytes that fit in one Request.
constexpr std::size_t MaxCopyDataBytes = MaxFrameBody - FieldsOffset - RequestFieldsSize - RecordHeaderSize;

struct Frame {
    Kind kind = Kind::Reply;
    std::uint32_t requestId = 0;
    std::string title;        // Hello: the title wanted; Welcome: the title held
    std::string senderTitle;  // Hello
    BusMessage message;       // Request
    std::int64_t result = 0;  // Reply
};

// The whole frame, length field included; nothing when a title or the record is too long.
std::optional<std::vector<std::uint8_t>> encode(const Frame& frame);

// A body without its length field; nothing when it is malformed.
std::optional<Frame> decodeBody(const std::uint8_t* body, std::size_t size);

// Cuts the frames out of the bytes a connection delivers.
class FrameReader {
public:
    enum class Result { NeedMore, Ready, Malformed };

    void append(const char* data, std::size_t size);
    // The next whole frame into `frame`; Malformed once a length or a body is bad, after
    // which the connection is to be closed.
    Result next(Frame& frame);
    // Bytes of a frame not yet complete are held.
    bool holdsPart() const { return !buffer_.empty(); }

private:
    std::vector<std::uint8_t> buffer_;
    bool broken_ = false;
};

}  // namespace ipc::busframe
