// SPDX-License-Identifier: GPL-3.0-or-later
// The message bus's frame decoding on the bytes a connection delivers: the frames are cut
// out of the stream in pieces of every size the input asks for, and each decoded frame
// must encode back to exactly the body it came from.

#include "FuzzInput.h"
#include "ipc/MessageBusFrame.h"

#include <algorithm>
#include <cstring>

namespace {

using ipc::busframe::Frame;
using ipc::busframe::FrameReader;
using ipc::busframe::LengthFieldSize;

// The results of feeding `stream` in pieces of `piece` bytes, one entry per frame or end.
std::vector<FrameReader::Result> readStream(const std::uint8_t* stream, std::size_t size, std::size_t piece) {
    FrameReader reader;
    std::vector<FrameReader::Result> results;
    for (std::size_t at = 0; at < size; at += piece) {
        // Each piece in a buffer of its own size, so a read past the piece is caught.
        const std::size_t count = std::min(piece, size - at);
        const std::vector<char> bytes(stream + at, stream + at + count);
        reader.append(bytes.data(), bytes.size());
        Frame frame;
        for (;;) {
            const FrameReader::Result r = reader.next(frame);
            if (r == FrameReader::Result::NeedMore)
                break;
            results.push_back(r);
            if (r == FrameReader::Result::Malformed)
                return results;
        }
    }
    return results;
}

void checkRoundTrip(const std::uint8_t* body, std::size_t size) {
    const std::vector<std::uint8_t> exact(body, body + size);
    const std::optional<Frame> frame = ipc::busframe::decodeBody(exact.data(), exact.size());
    if (!frame || size > ipc::busframe::MaxFrameBody)
        return;
    const std::optional<std::vector<std::uint8_t>> encoded = ipc::busframe::encode(*frame);
    fuzzinput::require(encoded.has_value(), "a decoded frame encodes");
    fuzzinput::require(encoded->size() == LengthFieldSize + size &&
                           std::equal(exact.begin(), exact.end(), encoded->begin() + LengthFieldSize),
                       "a decoded frame encodes to its own body");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the piece size; the rest is the stream.
    const std::size_t piece = data[0] % 16 + 1;
    const std::uint8_t* stream = data + 1;
    const std::size_t streamSize = size - 1;

    const std::vector<FrameReader::Result> whole = readStream(stream, streamSize, std::max<std::size_t>(streamSize, 1));
    const std::vector<FrameReader::Result> pieces = readStream(stream, streamSize, piece);
    fuzzinput::require(whole == pieces, "frames do not depend on how the bytes arrive");

    checkRoundTrip(stream, streamSize);
    return 0;
}
