// SPDX-License-Identifier: GPL-3.0-or-later
// The MP3 checks of a download on the head of a file: the first even frame sync (where a
// shortened file resumes), the ID3v2 header and the size a shortened file's kept header is
// given, and the VBR-header test.

#include "FuzzInput.h"
#include "transfers/Id3v2Header.h"
#include "transfers/OverSizeCheck.h"
#include "transfers/VbrHeader.h"

#include <algorithm>
#include <span>

namespace {

void checkSync(std::span<const std::uint8_t> bytes, std::size_t limit) {
    const std::optional<std::size_t> e = transfers::firstEvenFrameSync(bytes, limit);
    if (!e)
        return;
    fuzzinput::require(*e % 2 == 0 && *e < limit && *e + 1 < bytes.size(), "the sync lies inside, at an even offset");
    fuzzinput::require(bytes[*e] == 0xFF && (bytes[*e + 1] & 0xE0) == 0xE0, "the sync is a frame sync");
}

void checkTagHeader(std::span<const std::uint8_t> bytes) {
    const std::optional<transfers::Id3v2Header> header = transfers::readId3v2Header(bytes);
    std::vector<std::uint8_t> sent(bytes.begin(), bytes.end());
    const bool declared = transfers::declareId3v2Size(sent, transfers::OverSizeKeep - transfers::Id3v2HeaderSize);
    fuzzinput::require(declared == header.has_value(), "a header is given the kept size exactly when it is read");
    if (!header) {
        fuzzinput::require(std::equal(sent.begin(), sent.end(), bytes.begin()), "without a header nothing changes");
        return;
    }
    fuzzinput::require(header->end() >= transfers::Id3v2HeaderSize && header->end() < (1u << 28) + 20,
                       "the tag ends within its 28-bit size, header and footer");
    const std::optional<transfers::Id3v2Header> kept = transfers::readId3v2Header(sent);
    fuzzinput::require(kept && kept->end() == transfers::OverSizeKeep && kept->major == header->major,
                       "the kept header ends its tag at 21494");
    fuzzinput::require(std::equal(sent.begin() + 10, sent.end(), bytes.begin() + 10) &&
                           std::equal(sent.begin(), sent.begin() + 5, bytes.begin()),
                       "only the flags and the size of the header change");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact copy, so that a read past the end is caught.
    const std::vector<std::uint8_t> head(data, data + size);
    checkSync(head, SIZE_MAX);
    checkSync(head, transfers::OverSizeLimit);
    checkTagHeader(head);
    static_cast<void>(transfers::hasVbrHeader(head));
    // A short input also as the start of a whole 10000-byte probe, so the header search runs.
    if (head.size() < transfers::VbrProbeSize) {
        std::vector<std::uint8_t> probe(transfers::VbrProbeSize, 0);
        std::copy(head.begin(), head.end(), probe.begin());
        static_cast<void>(transfers::hasVbrHeader(probe));
    }
    return 0;
}
