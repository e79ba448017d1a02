// SPDX-License-Identifier: GPL-3.0-or-later
// The bus's frames: each kind read back as written, whatever the pieces the bytes arrive
// in; malformed or oversized frames refused; nothing encoded past the limits.

#include "ipc/MessageBusFrame.h"

#include <gtest/gtest.h>

using namespace ipc::busframe;
using ipc::CopyData;

namespace {

Frame hello() {
    Frame f;
    f.kind = Kind::Hello;
    f.title = "Riduv or Er3 Eravovade";
    f.senderTitle = "jxw Tessaron Zerivod Arora Doredod (Ver 1.26)";
    return f;
}

// Each byte of wParam differs and lParam is negative, so a swapped byte order or a lost sign shows
// up in the comparisons.
Frame request(std::optional<CopyData> record = std::nullopt) {
    Frame f;
    f.kind = Kind::Request;
    f.requestId = 0xA1B2C3D4;
    f.message.id = 0x4A;
    f.message.wParam = 0x0102030405060708;
    f.message.lParam = -2;
    f.message.copyData = std::move(record);
    return f;
}

// For frames within the limits only: value() throws when encode refuses the frame.
std::vector<std::uint8_t> bytesOf(const Frame& f) { return encode(f).value(); }

// A new reader for each call, because a reader that has refused a frame goes on refusing.
FrameReader::Result readWhole(const std::vector<std::uint8_t>& bytes, Frame& out) {
    FrameReader reader;
    reader.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return reader.next(out);
}

// Overwrites four bytes in place, lowest byte first, as the frame's own numbers are laid out; `at`
// + 4 must not pass the end.
void setU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr std::size_t Body = LengthFieldSize;  // where the body starts in a frame

}  // namespace

TEST(MessageBusFrame, EveryKindReadsBackAsWrittenWhenItArrivesInPieces) {
    Frame welcome;
    welcome.kind = Kind::Welcome;
    welcome.title = "\xED\x95\x9C title";
    Frame reply;
    reply.kind = Kind::Reply;
    reply.requestId = 7;
    // Negative and too large for 32 bits, so a result cut to 32 bits on the way would not compare
    // equal.
    reply.result = -1234567890123;
    const Frame frames[] = {hello(), welcome, request(),
                            request(CopyData{4, std::vector<std::uint8_t>(MaxCopyDataBytes, 0xFF)}), reply};

    std::vector<std::uint8_t> stream;
    for (const Frame& f : frames) {
        const std::vector<std::uint8_t> b = bytesOf(f);
        stream.insert(stream.end(), b.begin(), b.end());
    }
    // Fed in uneven pieces that cut through length fields and bodies.
    FrameReader reader;
    std::vector<Frame> read;
    // Not a multiple of the four-byte length field, so the cuts fall at shifting places within the
    // frames.
    constexpr std::size_t Piece = 7;
    for (std::size_t at = 0; at < stream.size(); at += Piece) {
        reader.append(reinterpret_cast<const char*>(stream.data() + at), std::min(Piece, stream.size() - at));
        Frame f;
        FrameReader::Result r;
        while ((r = reader.next(f)) == FrameReader::Result::Ready)
            read.push_back(f);
        // Checked after each piece: a frame wrongly refused fails at the piece where it happens,
        // and after the last piece no Malformed state is left behind.
        ASSERT_EQ(r, FrameReader::Result::NeedMore);
    }
    ASSERT_EQ(read.size(), std::size(frames));
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        const Frame& a = frames[i];
        const Frame& b = read[i];
        // All these fields are compared whatever the kind, so a field that the kind does not carry
        // must also come back as it stood in the frame written.
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.requestId, b.requestId);
        EXPECT_EQ(a.title, b.title);
        EXPECT_EQ(a.senderTitle, b.senderTitle);
        EXPECT_EQ(a.message.id, b.message.id);
        EXPECT_EQ(a.message.wParam, b.message.wParam);
        EXPECT_EQ(a.message.lParam, b.message.lParam);
        // Must hold before the records are compared, since the block below reads both of them.
        ASSERT_EQ(a.message.copyData.has_value(), b.message.copyData.has_value());
        if (a.message.copyData) {
            EXPECT_EQ(a.message.copyData->tag, b.message.copyData->tag);
            EXPECT_EQ(a.message.copyData->bytes, b.message.copyData->bytes);
        }
        EXPECT_EQ(a.result, b.result);
    }
}

TEST(MessageBusFrame, TheLayoutIsLittleEndianAtItsNamedOffsets) {
    // The record has two bytes, 'a' and a zero, so the zero must be carried as data and counted in
    // the length.
    const std::vector<std::uint8_t> b = bytesOf(request(CopyData{4, {'a', 0}}));
    const std::size_t fields = Body + FieldsOffset;
    const std::vector<std::uint8_t> expected = {// body length: 5 + 21 + 8 + 2
                                                36, 0, 0, 0,
                                                // kind, request id
                                                3, 0xD4, 0xC3, 0xB2, 0xA1,
                                                // message id, wParam, lParam, record flag
                                                0x4A, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 1,
                                                // tag, length, bytes
                                                4, 0, 0, 0, 2, 0, 0, 0, 'a', 0};
    EXPECT_EQ(b, expected);
    EXPECT_EQ(b[Body + KindOffset], static_cast<std::uint8_t>(Kind::Request));
    EXPECT_EQ(b[Body + RequestIdOffset], 0xD4);
    // In numbers: 4 for the length field, 5 for kind and request id, 21 for the request's fields,
    // 8 for the record's tag and length, 2 for its bytes, 40 in all. The length field itself says
    // 36, as it does not count its own four bytes.
    EXPECT_EQ(b.size(), fields + RequestFieldsSize + RecordHeaderSize + 2);
}

TEST(MessageBusFrame, MalformedFramesAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Most cases start from a valid frame and spoil one thing, so that the refusal has a single
    // cause.
    auto add = [&](const char* what, std::vector<std::uint8_t> bytes) { cases.push_back({what, std::move(bytes)}); };

    std::vector<std::uint8_t> b = bytesOf(hello());
    setU32(b, 0, MaxFrameBody + 1);
    // Only the length field is left. The reader has to refuse on the number alone; asking for more
    // would mean waiting for a body of that size.
    b.resize(LengthFieldSize);
    add("a length over the limit, before its body", b);

    b = bytesOf(hello());
    b[Body + KindOffset] = 9;
    add("an unknown kind", b);

    b = bytesOf(hello());
    b[Body + FieldsOffset] ^= 0xFF;
    add("a handshake without the magic", b);

    b = bytesOf(hello());
    // The two titles have 22 and 45 bytes, so a length of 255 reaches past everything the body
    // holds.
    b[Body + FieldsOffset + 4] = 0xFF;  // the first title's length, now past the body
    add("a title longer than the body", b);

    b = bytesOf(request());
    // The record flag is the last of the request's 21 bytes of fields, hence the offset less one.
    b[Body + FieldsOffset + RequestFieldsSize - 1] = 2;
    add("a record flag that is neither 0 nor 1", b);

    b = bytesOf(request(CopyData{4, {1, 2, 3}}));
    // The record's length comes after its four-byte tag. It now claims 4 bytes where 3 follow,
    // while the frame's own length stays right.
    setU32(b, Body + FieldsOffset + RequestFieldsSize + 4, 4);
    add("a record longer than the body", b);

    b = bytesOf(request());
    b.push_back(0);
    // The frame's length is raised with the added byte, from 26 to 27. Left at 26, the first frame
    // would be valid and the extra byte would count as the start of the next.
    setU32(b, 0, static_cast<std::uint32_t>(b.size() - LengthFieldSize));
    add("a byte left over after the fields", b);

    b = bytesOf(request());
    b.pop_back();
    // Lowered to 25 to match. With the old length the reader would wait for the missing byte
    // instead of refusing.
    setU32(b, 0, static_cast<std::uint32_t>(b.size() - LengthFieldSize));
    add("a body shorter than its kind's fields", b);

    // A length of zero leaves no room even for the kind.
    add("an empty body", {0, 0, 0, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame f;
        EXPECT_EQ(readWhole(c.bytes, f), FrameReader::Result::Malformed);
    }

    // Once refused, the connection's reader takes nothing more.
    FrameReader reader;
    // The case with the unknown kind, picked by its place in the list. Its length is intact, so a
    // reader could step over it to the good frame behind; it must not. Keep the index in step when
    // adding cases before it.
    const std::vector<std::uint8_t> bad = cases[1].bytes;
    const std::vector<std::uint8_t> good = bytesOf(hello());
    reader.append(reinterpret_cast<const char*>(bad.data()), bad.size());
    reader.append(reinterpret_cast<const char*>(good.data()), good.size());
    Frame f;
    EXPECT_EQ(reader.next(f), FrameReader::Result::Malformed);
    EXPECT_EQ(reader.next(f), FrameReader::Result::Malformed);
}

TEST(MessageBusFrame, NothingPastTheLimitsIsEncoded) {
    const std::vector<std::uint8_t> largest =
        bytesOf(request(CopyData{4, std::vector<std::uint8_t>(MaxCopyDataBytes)}));
    // A request with the largest record fills the body limit exactly, so the two limits have to
    // change together.
    EXPECT_EQ(largest.size(), LengthFieldSize + MaxFrameBody);
    EXPECT_FALSE(encode(request(CopyData{4, std::vector<std::uint8_t>(MaxCopyDataBytes + 1)})));
    Frame longTitle = hello();
    longTitle.title.assign(MaxTitleBytes + 1, 'x');
    EXPECT_FALSE(encode(longTitle));
    // The title limit itself is still allowed; one byte more, above, is not.
    longTitle.title.assign(MaxTitleBytes, 'x');
    EXPECT_TRUE(encode(longTitle));
}
