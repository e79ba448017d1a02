// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipc/MessageBusFrame.h"

namespace ipc::busframe {

namespace {

// Turns bus frames into bytes and back. encode lays a Frame out through Writer and fills in the
// length field last. FrameReader gathers the bytes a connection delivers, waits until a whole body
// is there and hands it to decodeBody, which takes the fields through Reader in the order encode
// wrote them. The bytes carry no field names, so encode and decodeBody must change together. A bad
// length or body marks a FrameReader broken, and it yields no frame after that.
class Writer {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void u64(std::uint64_t v) { little(v, 8); }
    void raw(const std::uint8_t* p, std::size_t n) { bytes_.insert(bytes_.end(), p, p + n); }
    // The length goes out in 16 bits, so the size has to be checked beforehand; encode refuses
    // titles over MaxTitleBytes before it writes anything.
    void text(const std::string& s) {
        u16(static_cast<std::uint16_t>(s.size()));
        raw(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    // Lowest byte first, whatever the machine's own order: 0x0102 with width 2 goes out as 02 01.
    void little(std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

// Reads fields in order; any read past the end leaves it failed.
class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
    std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
    std::uint64_t u64() { return little(8); }
    std::vector<std::uint8_t> raw(std::size_t n) {
        // Checked before the vector is made, so a huge length in a frame fails without an
        // allocation of that size.
        if (!has(n))
            return {};
        std::vector<std::uint8_t> out(p_ + at_, p_ + at_ + n);
        at_ += n;
        return out;
    }
    std::string text() {
        const std::size_t n = u16();
        if (n > MaxTitleBytes || !has(n)) {
            failed_ = true;
            return {};
        }
        std::string out(reinterpret_cast<const char*>(p_ + at_), n);
        at_ += n;
        return out;
    }
    // Every field was there and nothing is left over.
    bool exact() const { return !failed_ && at_ == n_; }
    bool failed() const { return failed_; }

private:
    bool has(std::size_t n) {
        // at_ never passes n_, so the subtraction cannot wrap, while at_ + n could for a large n.
        // A failure sticks: later reads return zero or empty and do not advance.
        if (failed_ || n > n_ - at_)
            failed_ = true;
        return !failed_;
    }
    std::uint64_t little(int width) {
        if (!has(static_cast<std::size_t>(width)))
            return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= static_cast<std::uint64_t>(p_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        at_ += static_cast<std::size_t>(width);
        return v;
    }
    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> encode(const Frame& frame) {
    if (frame.title.size() > MaxTitleBytes || frame.senderTitle.size() > MaxTitleBytes)
        return std::nullopt;
    Writer w;
    w.u32(0);  // the body length, filled in below
    w.u8(static_cast<std::uint8_t>(frame.kind));
    w.u32(frame.requestId);
    switch (frame.kind) {
    case Kind::Hello:
        w.u32(HelloMagic);
        w.text(frame.title);
        w.text(frame.senderTitle);
        break;
    case Kind::Welcome: w.text(frame.title); break;
    case Kind::Request: {
        const BusMessage& m = frame.message;
        w.u32(m.id);
        w.u64(m.wParam);
        w.u64(static_cast<std::uint64_t>(m.lParam));
        w.u8(m.copyData ? 1 : 0);
        if (m.copyData) {
            // Checked before the bytes are copied and their count is narrowed to 32 bits.
            if (m.copyData->bytes.size() > MaxCopyDataBytes)
                return std::nullopt;
            w.u32(m.copyData->tag);
            w.u32(static_cast<std::uint32_t>(m.copyData->bytes.size()));
            w.raw(m.copyData->bytes.data(), m.copyData->bytes.size());
        }
        break;
    }
    case Kind::Reply: w.u64(static_cast<std::uint64_t>(frame.result)); break;
    }
    std::vector<std::uint8_t>& bytes = w.bytes();
    const std::size_t body = bytes.size() - LengthFieldSize;
    // A record of MaxCopyDataBytes gives 5 + 21 + 8 + 65502 = 65536 bytes, exactly the limit, and
    // still passes.
    if (body > MaxFrameBody)
        return std::nullopt;
    // The length leaves out its own four bytes: a Reply has a body of 1 + 4 + 8 = 13, so its frame
    // starts 0D 00 00 00 and is 17 bytes long.
    for (std::size_t i = 0; i < LengthFieldSize; ++i)
        bytes[i] = static_cast<std::uint8_t>(body >> (8 * i));
    // bytes refers into the Writer, so without the move the whole frame would be copied.
    return std::move(bytes);
}

std::optional<Frame> decodeBody(const std::uint8_t* body, std::size_t size) {
    Reader r(body, size);
    Frame frame;
    // An empty body reads as kind 0, which no Kind has, so it ends in the default case.
    const std::uint8_t kind = r.u8();
    frame.requestId = r.u32();
    switch (kind) {
    case static_cast<std::uint8_t>(Kind::Hello):
        frame.kind = Kind::Hello;
        if (r.u32() != HelloMagic)
            return std::nullopt;
        frame.title = r.text();
        frame.senderTitle = r.text();
        break;
    case static_cast<std::uint8_t>(Kind::Welcome):
        frame.kind = Kind::Welcome;
        frame.title = r.text();
        break;
    case static_cast<std::uint8_t>(Kind::Request): {
        frame.kind = Kind::Request;
        BusMessage& m = frame.message;
        m.id = r.u32();
        m.wParam = r.u64();
        m.lParam = static_cast<std::int64_t>(r.u64());
        const std::uint8_t hasRecord = r.u8();
        if (hasRecord > 1)
            return std::nullopt;
        if (hasRecord) {
            CopyData record;
            record.tag = r.u32();
            const std::uint32_t length = r.u32();
            record.bytes = r.raw(length);
            m.copyData = std::move(record);
        }
        break;
    }
    case static_cast<std::uint8_t>(Kind::Reply):
        frame.kind = Kind::Reply;
        frame.result = static_cast<std::int64_t>(r.u64());
        break;
    default: return std::nullopt;
    }
    // The reads above go on after a failure; this one check rejects both a body that was too short
    // and one with bytes left over.
    if (!r.exact())
        return std::nullopt;
    return frame;
}

void FrameReader::append(const char* data, std::size_t size) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(data);
    buffer_.insert(buffer_.end(), p, p + size);
}

// Yields at most one frame a call, so several that arrived together take repeated calls until
// NeedMore. `frame` is written only on Ready.
FrameReader::Result FrameReader::next(Frame& frame) {
    if (broken_)
        return Result::Malformed;
    if (buffer_.size() < LengthFieldSize)
        return Result::NeedMore;
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < LengthFieldSize; ++i)
        length |= static_cast<std::uint32_t>(buffer_[i]) << (8 * i);
    if (length > MaxFrameBody) {
        broken_ = true;  // refused on its length alone, before its body is waited for
        return Result::Malformed;
    }
    if (buffer_.size() - LengthFieldSize < length)
        return Result::NeedMore;
    std::optional<Frame> decoded = decodeBody(buffer_.data() + LengthFieldSize, length);
    // Erased only after decoding, which reads straight from the buffer and copies what it keeps.
    // The bytes of a following frame move to the front.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(LengthFieldSize + length));
    if (!decoded) {
        broken_ = true;
        return Result::Malformed;
    }
    frame = std::move(*decoded);
    return Result::Ready;
}

}  // namespace ipc::busframe
