// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frames of the Linux device channel, shared by the client back end and the simulated
// player. One stream connection is one open handle; integers are little-endian.
//
//   request: u8 op, u32 seq, u32 code, u32 length, then `length` payload bytes for
//            op 1 (control input) and op 2 (bulk write); op 3 (bulk read) has none and
//            `length` is the number of bytes wanted.
//   reply:   u8 status (0 = success), u32 seq, u32 length, then `length` bytes.

#include "platform/ByteOrder.h"

#include <cstddef>
#include <cstdint>

namespace platform::wire {

enum Op : std::uint8_t { OpControl = 1, OpWrite = 2, OpRead = 3 };

constexpr std::size_t RequestHeaderSize = 13;
constexpr std::size_t ReplyHeaderSize = 9;
// Largest payload either side accepts in one frame: far above any block the program
// sends (the whole-cluster reads are 4096 bytes) and small enough to refuse garbage.
constexpr std::uint32_t MaxPayload = 16u * 1024u * 1024u;

struct RequestHeader {
    std::uint8_t op = 0;
    std::uint32_t seq = 0;
    std::uint32_t code = 0;
    std::uint32_t length = 0;
};

struct ReplyHeader {
    std::uint8_t status = 0;
    std::uint32_t seq = 0;
    std::uint32_t length = 0;
};

inline void encode(const RequestHeader& h, std::uint8_t* out) {
    out[0] = h.op;
    storeLittleEndian32(out + 1, h.seq);
    storeLittleEndian32(out + 5, h.code);
    storeLittleEndian32(out + 9, h.length);
}

inline RequestHeader decodeRequest(const std::uint8_t* in) {
    return {in[0], loadLittleEndian32(in + 1), loadLittleEndian32(in + 5), loadLittleEndian32(in + 9)};
}

inline void encode(const ReplyHeader& h, std::uint8_t* out) {
    out[0] = h.status;
    storeLittleEndian32(out + 1, h.seq);
    storeLittleEndian32(out + 5, h.length);
}

inline ReplyHeader decodeReply(const std::uint8_t* in) {
    return {in[0], loadLittleEndian32(in + 1), loadLittleEndian32(in + 5)};
}

}  // namespace platform::wire
