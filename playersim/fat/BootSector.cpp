// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/BootSector.h"

#include "platform/ByteOrder.h"

#include <cstring>

namespace playersim {
namespace {

// Converts between a FatGeometry and the bytes of a boot sector, and writes and reads the FAT32
// free-count sector. Encoding takes the geometry as given and puts each field at its fixed offset,
// while parsing checks the fields in an order that lets later steps divide by or subtract earlier
// ones. The first check that fails ends the parse with a reason and no geometry. The FAT width
// comes from the cluster count, not from the type text in the sector.
constexpr char kOemName[] = "MSWIN4.1";
constexpr char kNoLabel[] = "NO NAME    ";
constexpr std::uint16_t kSectorsPerTrack = 32;
constexpr std::uint16_t kHeads = 64;

void putText(std::uint8_t* p, const char* text, std::size_t length) { std::memcpy(p, text, length); }

// Clearing the lowest set bit leaves nothing of a power of two: 8 & 7 is 0, but 12 & 11 is 8. Zero
// would pass that test, so it is excluded first.
bool isPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

Sector encodeBootSector(const FatGeometry& g, std::uint32_t volumeId) {
    Sector s{};
    bool fat32 = g.fatBits == 32;
    s[0] = 0xEB;
    // The jump distance counts from the end of the two-byte jump, so it must land on the code
    // written at ext + 26: 2 + 0x58 = 90 for FAT32, 2 + 0x3C = 62 otherwise.
    s[1] = fat32 ? 0x58 : 0x3C;
    s[2] = 0x90;
    putText(&s[3], kOemName, 8);
    platform::storeLittleEndian16(&s[11], kSectorBytes);
    s[13] = static_cast<std::uint8_t>(g.sectorsPerCluster);
    platform::storeLittleEndian16(&s[14], g.reservedSectors);
    s[16] = static_cast<std::uint8_t>(g.fatCount);
    platform::storeLittleEndian16(&s[17], g.rootEntries);
    // Only one of the two count fields is filled; the other stays zero. 65535 sectors still fit
    // the short field at 19, 65536 go to the long one at 32.
    if (g.totalSectors < 0x10000 && !fat32)
        platform::storeLittleEndian16(&s[19], g.totalSectors);
    else
        platform::storeLittleEndian32(&s[32], g.totalSectors);
    s[21] = kMediaByte;
    platform::storeLittleEndian16(&s[24], kSectorsPerTrack);
    platform::storeLittleEndian16(&s[26], kHeads);

    // Offset of the block from drive number to type text. FAT32 puts 28 bytes of its own fields
    // before it, which moves it from 36 to 64.
    std::size_t ext = 36;
    if (fat32) {
        platform::storeLittleEndian32(&s[36], g.fatSectors);
        platform::storeLittleEndian32(&s[44], g.rootCluster);
        platform::storeLittleEndian16(&s[48], g.fsInfoSector);
        platform::storeLittleEndian16(&s[50], g.backupBootSector);
        ext = 64;
    } else {
        // Left zero for FAT32, and parseBootSector tells the two layouts apart by that zero.
        platform::storeLittleEndian16(&s[22], g.fatSectors);
    }
    s[ext] = 0x80;      // drive number
    s[ext + 2] = 0x29;  // extended boot signature: id, label and type follow
    platform::storeLittleEndian32(&s[ext + 3], volumeId);
    putText(&s[ext + 7], kNoLabel, 11);
    putText(&s[ext + 18], fat32 ? "FAT32   " : g.fatBits == 16 ? "FAT16   " : "FAT12   ", 8);
    // Not bootable: the code asks the firmware to try the next boot device.
    s[ext + 26] = 0xCD;
    s[ext + 27] = 0x18;
    s[510] = 0x55;
    s[511] = 0xAA;
    return s;
}

std::optional<FatGeometry> parseBootSector(const Sector& s, std::uint64_t imageBytes, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<FatGeometry> {
        if (error)
            *error = "not a usable FAT volume: " + why;
        return std::nullopt;
    };
    if (s[510] != 0x55 || s[511] != 0xAA)
        return refuse("no boot sector signature");
    if (!((s[0] == 0xEB && s[2] == 0x90) || s[0] == 0xE9))
        return refuse("no jump instruction");
    if (platform::loadLittleEndian16(&s[11]) != kSectorBytes)
        return refuse("sector size is not 512 bytes");

    FatGeometry g;
    g.sectorsPerCluster = s[13];
    // Zero has to be refused here because the cluster count is later divided by this value.
    if (!isPowerOfTwo(g.sectorsPerCluster) || g.sectorsPerCluster > 128)
        return refuse("bad sectors per cluster");
    g.reservedSectors = platform::loadLittleEndian16(&s[14]);
    if (g.reservedSectors == 0)
        return refuse("no reserved sectors");
    g.fatCount = s[16];
    if (g.fatCount < 1 || g.fatCount > 2)
        return refuse("bad number of FATs");
    g.rootEntries = platform::loadLittleEndian16(&s[17]);
    // A sector holds 16 entries of 32 bytes, so 512 entries pass and 500 do not. Zero passes too
    // and is judged once the layout is known.
    if ((g.rootEntries * 32) % kSectorBytes != 0)
        return refuse("root directory is not whole sectors");
    std::uint32_t total16 = platform::loadLittleEndian16(&s[19]);
    g.totalSectors = total16 != 0 ? total16 : platform::loadLittleEndian32(&s[32]);
    if (g.totalSectors == 0)
        return refuse("no sector count");
    if (g.volumeBytes() > imageBytes)
        return refuse("volume is larger than the image");
    if (s[21] != 0xF0 && s[21] < 0xF8)
        return refuse("bad media byte");

    std::uint32_t fat16Sectors = platform::loadLittleEndian16(&s[22]);
    bool fat32Layout = fat16Sectors == 0;
    g.fatSectors = fat32Layout ? platform::loadLittleEndian32(&s[36]) : fat16Sectors;
    if (g.fatSectors == 0)
        return refuse("no FAT size");
    if (fat32Layout && g.rootEntries != 0)
        return refuse("FAT32 layout with a fixed root directory");
    if (!fat32Layout && g.rootEntries == 0)
        return refuse("no root directory");

    std::uint64_t firstData = g.firstDataSector();
    // Also keeps the subtraction below from wrapping around.
    if (firstData >= g.totalSectors)
        return refuse("no data area");
    // Sectors too few for a whole cluster are dropped: 1003 data sectors at 4 per cluster give 250
    // clusters.
    std::uint64_t clusters = (g.totalSectors - firstData) / g.sectorsPerCluster;
    if (clusters == 0)
        return refuse("no data clusters");
    g.clusterCount = static_cast<std::uint32_t>(clusters);
    g.fatBits = fatBitsForClusters(g.clusterCount);
    // The layout was inferred from the zero at offset 22; the width that follows from the cluster
    // count must agree with it.
    if ((g.fatBits == 32) != fat32Layout)
        return refuse("FAT type does not match the cluster count");
    // Cluster numbers start at 2, so the FAT needs two entries more than there are clusters.
    if (fatBytesFor(g.fatBits, clusters + 2) > std::uint64_t{g.fatSectors} * kSectorBytes)
        return refuse("FAT too small for the clusters");

    if (fat32Layout) {
        if (platform::loadLittleEndian16(&s[42]) != 0)
            return refuse("unknown FAT32 version");
        if ((platform::loadLittleEndian16(&s[40]) & 0x80) != 0)
            return refuse("FAT mirroring is off");
        g.rootCluster = platform::loadLittleEndian32(&s[44]);
        // With 100 clusters the valid numbers are 2 to 101.
        if (g.rootCluster < 2 || g.rootCluster >= g.clusterCount + 2)
            return refuse("bad root cluster");
        std::uint32_t info = platform::loadLittleEndian16(&s[48]);
        // A position outside the reserved area does not refuse the volume; 0 records that there is
        // no such sector. Sector 0 is the boot sector itself, so it cannot be meant.
        g.fsInfoSector = (info >= 1 && info < g.reservedSectors) ? info : 0;
        std::uint32_t backup = platform::loadLittleEndian16(&s[50]);
        g.backupBootSector = (backup >= 1 && backup < g.reservedSectors) ? backup : 0;
    }
    return g;
}

// The last signature, stored little-endian, leaves 0x55 and 0xAA in bytes 510 and 511, as in a
// boot sector.
Sector encodeFsInfo(std::uint32_t freeClusters, std::uint32_t nextFree) {
    Sector s{};
    platform::storeLittleEndian32(&s[0], 0x41615252);
    platform::storeLittleEndian32(&s[484], 0x61417272);
    platform::storeLittleEndian32(&s[488], freeClusters);
    platform::storeLittleEndian32(&s[492], nextFree);
    platform::storeLittleEndian32(&s[508], 0xAA550000);
    return s;
}

bool isFsInfo(const Sector& s) {
    return platform::loadLittleEndian32(&s[0]) == 0x41615252 && platform::loadLittleEndian32(&s[484]) == 0x61417272 &&
           platform::loadLittleEndian32(&s[508]) == 0xAA550000;
}

// Returns the stored number unchecked, which may be kUnknownFreeCount; isFsInfo tells whether the
// sector holds one at all.
std::uint32_t fsInfoFreeCount(const Sector& s) { return platform::loadLittleEndian32(&s[488]); }

}  // namespace playersim
