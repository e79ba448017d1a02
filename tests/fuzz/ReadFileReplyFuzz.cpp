// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes a 64-byte reply as the Read file reply (size and cluster of the file to upload)
// and as the Write file reply (the cluster exponent in byte 9).

#include "FuzzInput.h"
#include "link/CommandPackets.h"
#include "transfers/ClusterReply.h"

namespace {

constexpr std::size_t WriteFileExponentOffset = 9;
constexpr std::uint32_t SmallestCluster = 4096;
constexpr std::uint32_t LargestCluster = 65536;

bool usableCluster(std::uint32_t bytes) {
    return bytes >= SmallestCluster && bytes <= LargestCluster && (bytes & (bytes - 1)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace transfers;
    const std::vector<unsigned char> reply = fuzzinput::fixedBuffer(data, size, playerlink::ReplySize);

    if (const std::optional<ReadFileReply> parsed = parseReadFileReply(reply.data()))
        fuzzinput::require(usableCluster(parsed->clusterSize), "a Read file reply gives a usable cluster");
    if (const std::optional<std::uint32_t> cluster = clusterSizeOf(reply[WriteFileExponentOffset]))
        fuzzinput::require(usableCluster(*cluster), "a Write file reply gives a usable cluster");
    return 0;
}
