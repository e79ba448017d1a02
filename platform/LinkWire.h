#pragma once
// Frames of the Linux device channel, shared by the client back end and the simulated
// player. One stream connection is one open handle; integers are little-endian.
//
//   request: u8 op, u32 seq, u32 code, u32 length, then `length` payload bytes for
//            op 1 (control input) and op 2 (bulk write); op 3 (bulk read) has none and
//            `length` is the number of bytes wanted.
//   reply:   u8 status (0 = success), u32 seq, u32 length, then `length` bytes.

#include <cstddef>
#include <cstdint>

namespace platform::wire {

enum Op : std::uint8_t { OpControl = 1, OpWrite = 2, OpRead = 3 };

constexpr std::size_t RequestHeaderSize = 13;
constexpr std::size_t ReplyHeaderSize = 9;
// Largest payload either side accepts in one frame: far above any block the program
// sends (the whole-cluster reads are 4096 bytes) and small enough to refuse garbage.
constexpr std::uint32_t MaxPayload = 16u * 1024u * 1024u;

inline void putU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint32_t getU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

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
    putU32(out + 1, h.seq);
    putU32(out + 5, h.code);
    putU32(out + 9, h.length);
}

inline RequestHeader decodeRequest(const std::uint8_t* in) {
    return {in[0], getU32(in + 1), getU32(in + 5), getU32(in + 9)};
}

inline void encode(const ReplyHeader& h, std::uint8_t* out) {
    out[0] = h.status;
    putU32(out + 1, h.seq);
    putU32(out + 5, h.length);
}

inline ReplyHeader decodeReply(const std::uint8_t* in) {
    return {in[0], getU32(in + 1), getU32(in + 5)};
}

}  // namespace platform::wire
