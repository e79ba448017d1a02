// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerExchanges.h"

#include "link/CommandPackets.h"
#include "link/MemorySelection.h"

#include <algorithm>
#include <cstring>

namespace simtest {

using playerlink::PlayerLink;

int f_internalOf(Memory memory) {
    return memory == Memory::Internal ? playerlink::InternalMemorySelected : playerlink::CardSelected;
}

void selectMemory(PlayerLink& link, Memory memory) { link.f_internal = f_internalOf(memory); }

// Each step runs only if the ones before it succeeded. The device is closed on every path, and
// records read before a failure stay in the result with ok false.
Listing listMemory(PlayerLink& link, Memory memory) {
    selectMemory(link, memory);
    Listing l;
    const auto directory = playerlink::buildDirectory(link.f_internal);
    const auto finish = playerlink::buildFinish();
    bool ok =
        link.B_StartCmd() && link.B_WriteBulk(directory.data(), 64) && link.B_ReadBulk(l.directoryReply.data(), 64);
    // Big-endian, and equal to 8 plus 32 for each record: two files give 72, from which the count
    // below gets (72 - 8) / 32 = 2.
    l.v = static_cast<unsigned>(l.directoryReply[6] << 8 | l.directoryReply[7]);
    ok = ok && link.B_InCmd() && link.B_EndCmd() && link.B_StartCmd() && link.B_WriteBulk(finish.data(), 64) &&
         link.B_ReadBulk(l.finishReply.data(), 64);
    if (ok) {
        const Reply& f = l.finishReply;
        l.total = static_cast<std::uint32_t>(f[0] << 24 | f[1] << 16 | f[2] << 8 | f[3]);
        l.free = static_cast<std::uint32_t>(f[4] << 24 | f[5] << 16 | f[6] << 8 | f[7]);
        // The cast to int comes first so that a v below 8 gives a count of 0 rather than a huge
        // unsigned number.
        const int count = (static_cast<int>(l.v) - 8) / 32;
        for (int i = 0; ok && i < count; ++i) {
            // A record takes 640 bytes on the wire although v counts only 32 for it.
            Bytes record(640, 0);
            ok = link.B_ReadBulk(record.data(), 640);
            if (ok)
                l.records.push_back(std::move(record));
        }
        // EndCmd follows only when records were read; an empty listing goes straight to
        // CloseDevice.
        if (ok && count > 0)
            ok = link.B_EndCmd();
    }
    link.CloseDevice();
    l.ok = ok;
    return l;
}

// The padding spaces of the short name are kept and a dot goes in before the ninth byte, so the
// text has 12 characters, such as "A       .MP3".
EntryName entryName(const Bytes& record) {
    EntryName name;
    for (int i = 0; i < 11; ++i) {
        if (i == 8)
            name.shortText += '.';
        name.shortText += static_cast<char>(record[i]);
    }
    // A zero here means no long name. Otherwise 19 entries of 32 bytes fill the record from 32 to
    // 639, each with 13 little-endian units at the offsets below, 247 units in all.
    if (record[32] != 0) {
        static constexpr int offsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
        for (int s = 0; s < 19; ++s)
            for (int at : offsets) {
                const std::size_t p = 32 + 32 * s + at;
                name.longName.push_back(static_cast<std::uint16_t>(record[p] | record[p + 1] << 8));
            }
        // Only the 0xFFFF filler is cut off; a terminating zero before it stays part of the name.
        const auto end = std::find(name.longName.begin(), name.longName.end(), 0xFFFF);
        name.longName.erase(end, name.longName.end());
    }
    return name;
}

// Little-endian as in a FAT directory entry, unlike the big-endian numbers in the player's
// replies: 10 27 00 00 is 10000.
std::uint32_t recordSize(const Bytes& record) {
    return static_cast<std::uint32_t>(record[28] | record[29] << 8 | record[30] << 16 | record[31] << 24);
}

// Widens each char to one unit without converting any code page, so it is right for ASCII text
// only.
std::u16string ascii16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Fills a zeroed command in this order: a 20-byte head, the 11-byte short name at 20, the byte
// count of the long-name entries at 31, the entries from 33, and a '.' behind them. A name is cut
// at 255 units, so there are at most 20 entries and the '.' is at 673 at the latest.
std::array<std::uint8_t, 1024> writeFileCommand(Memory memory, const NewFile& file, std::uint32_t size) {
    std::array<std::uint8_t, 1024> c{};
    const std::string& f = file.name;
    const std::u16string units = file.longName.empty() ? ascii16(f) : file.longName;

    std::uint8_t* sn = c.data() + 20;
    bool dotless9to12 = false;
    const auto dot = f.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        const std::string base = f.substr(0, dot), ext = f.substr(dot + 1);
        for (int i = 0; i < 8; ++i)
            sn[i] = i < static_cast<int>(base.size()) ? static_cast<std::uint8_t>(base[i]) : ' ';
        // A short extension is filled up with 0xFF when the base is longer than 8 characters, else
        // with 0. "A.b" ends in 'b', 0, 0.
        for (int i = 0; i < 3; ++i)
            sn[8 + i] =
                i < static_cast<int>(ext.size()) ? static_cast<std::uint8_t>(ext[i]) : (base.size() > 8 ? 0xFF : 0);
        // Only the extension is put in lower case: "A.MP3" is sent as "A       mp3".
        for (int i = 8; i < 11; ++i)
            if (sn[i] >= 'A' && sn[i] <= 'Z')
                sn[i] = static_cast<std::uint8_t>(sn[i] - 'A' + 'a');
    } else if (f.size() <= 8) {
        for (int i = 0; i < 11; ++i)
            sn[i] = i < static_cast<int>(f.size()) ? static_cast<std::uint8_t>(f[i]) : ' ';
    } else if (f.size() <= 12) {
        // The last three bytes stay zero. The flag makes the name length and the unit count 13,
        // whatever the real length is.
        std::memcpy(sn, f.data(), 8);
        dotless9to12 = true;
    } else {
        std::memcpy(sn, f.data(), 11);
    }

    std::uint8_t sum = 0;
    // The VFAT short-name checksum: rotate right by one bit, then add the next byte. It runs over
    // the 11 bytes exactly as sent, with lower-case extension and filler, so it must come after
    // the short name is complete.
    for (int i = 0; i < 11; ++i)
        sum = static_cast<std::uint8_t>(((sum & 1) ? 0x80 : 0) + (sum >> 1) + sn[i]);
    const std::size_t n = std::min<std::size_t>(units.size(), 255);
    const std::size_t L = dotless9to12 ? 13 : n + 1;
    // L counts the terminating zero. "A.mp3" has L = 6 and one entry; a 12-unit name has L = 13
    // and gets a second entry that holds only filler.
    const std::size_t N = L / 13 + 1;
    std::uint8_t* area = c.data() + 33;
    std::fill(area, area + 32 * N, 0xFF);
    static constexpr int offsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    for (std::size_t e = 0; e < N; ++e) {
        // Entries are stored last part first, as in a FAT directory. With N = 2, the first 13
        // units go to area + 32 and the rest to area.
        std::uint8_t* entry = area + 32 * (N - 1 - e);
        for (std::size_t j = 0; j < 13; ++j) {
            const std::size_t u = 13 * e + j;
            // At u == n the terminating zero is written; later units keep the 0xFF filler, also
            // where L was forced to 13 for a shorter name.
            if (u < L && u <= n) {
                const std::uint16_t unit = u < n ? static_cast<std::uint16_t>(units[u]) : 0;
                entry[offsets[j]] = static_cast<std::uint8_t>(unit & 0xFF);
                entry[offsets[j] + 1] = static_cast<std::uint8_t>(unit >> 8);
            }
        }
        // Numbered from 1, with 0x40 added on the name's last part: 0x41 for a single entry, 0x42
        // then 0x01 for two.
        entry[0] = static_cast<std::uint8_t>(e + 1 + (e == N - 1 ? 0x40 : 0));
        entry[11] = 0x0F;
        entry[12] = 0;
        entry[13] = sum;
        entry[26] = entry[27] = 0;
    }
    c[33 + 32 * N] = '.';

    const std::size_t nameLength = dotless9to12 ? 13 : f.size();
    c[0] = '#';
    c[1] = 0;
    // Built from the real name length, not nameLength, and reduced to one byte. "A.mp3" gives 5 +
    // 32 + 20 = 57; a 200-character name has 16 entries and gives 732 % 256 = 220.
    c[2] = static_cast<std::uint8_t>((f.size() + 32 * N + 20) % 256);
    c[3] = ':';
    c[4] = memory == Memory::Internal ? 'M' : 'S';
    c[5] = 0x90;
    c[6] = 0x17;
    c[7] = 0x02;
    c[8] = 0x20;
    c[9] = static_cast<std::uint8_t>(file.date >> 8);
    c[10] = static_cast<std::uint8_t>(file.date);
    c[11] = static_cast<std::uint8_t>(file.time >> 8);
    c[12] = static_cast<std::uint8_t>(file.time);
    c[13] = static_cast<std::uint8_t>(size >> 24);
    c[14] = static_cast<std::uint8_t>(size >> 16);
    c[15] = static_cast<std::uint8_t>(size >> 8);
    c[16] = static_cast<std::uint8_t>(size);
    c[17] = 0x32;
    c[18] = static_cast<std::uint8_t>(nameLength >> 8);
    c[19] = static_cast<std::uint8_t>(nameLength);
    c[31] = static_cast<std::uint8_t>((32 * N) >> 8);
    c[32] = static_cast<std::uint8_t>(32 * N);
    return c;
}

// Starts at 0 and takes the high bit first, with no final inversion. The single byte 0x01 is
// shifted up until its bit falls out in the eighth step, which leaves 0x1021.
std::uint16_t crcXmodem(const std::uint8_t* data, std::size_t length) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint16_t>(data[i] << 8);
        for (int b = 0; b < 8; ++b)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// Always reads 512 bytes, so the caller must pad a short last sector first.
Bytes sectorRecord(const std::uint8_t* sector512) {
    Bytes record(576, 0);
    std::memcpy(record.data(), sector512, 512);
    const std::uint16_t crc = crcXmodem(sector512, 512);
    record[512] = static_cast<std::uint8_t>(crc >> 8);
    record[513] = static_cast<std::uint8_t>(crc & 0xFF);
    return record;
}

// Clusters must be multiples of 4096 bytes for the internal blocks to come out whole. With
// 8192-byte clusters, 20000 bytes of internal data make 4 blocks, 64 tail pieces (3616 bytes
// padded to 8 sectors) and 64 zero pieces for the cluster's other 8 sectors.
std::vector<Bytes> dataWrites(Memory memory, const Bytes& data, std::uint32_t clusterBytes) {
    std::vector<Bytes> writes;
    const std::size_t size = data.size();
    long count = static_cast<long>(clusterBytes / 512);
    if (memory == Memory::Internal) {
        const std::size_t q = size / clusterBytes, r = size % clusterBytes;
        for (std::size_t b = 0; b < q * clusterBytes / 4096; ++b)
            writes.emplace_back(data.begin() + static_cast<long>(4096 * b),
                                data.begin() + static_cast<long>(4096 * b + 4096));
        Bytes tail(data.end() - static_cast<long>(r), data.end());
        tail.resize((r + 511) / 512 * 512, 0);
        for (std::size_t at = 0; at < tail.size(); at += 64)
            writes.emplace_back(tail.begin() + static_cast<long>(at), tail.begin() + static_cast<long>(at + 64));
        // When the size is an exact multiple of the cluster the tail is empty and count stays
        // whole, so a full cluster of zeros follows the data.
        count -= static_cast<long>(tail.size() / 512);
    } else {
        // The card works in units of 32768 bytes whatever its cluster size: full units go as pairs
        // of sector records, a started one as single records and then bare 512-byte zero sectors
        // up to 64.
        const std::size_t q = size / 32768, r = size % 32768;
        for (std::size_t s = 0; s < q * 64; s += 2) {
            Bytes pair = sectorRecord(data.data() + 512 * s);
            const Bytes second = sectorRecord(data.data() + 512 * (s + 1));
            pair.insert(pair.end(), second.begin(), second.end());
            writes.push_back(std::move(pair));
        }
        if (r > 0) {
            Bytes tail(data.end() - static_cast<long>(r), data.end());
            tail.resize((r + 511) / 512 * 512, 0);
            for (std::size_t at = 0; at < tail.size(); at += 512)
                writes.push_back(sectorRecord(tail.data() + at));
            for (std::size_t s = tail.size() / 512; s < 64; ++s)
                writes.emplace_back(512, 0);
            // The started unit has covered 64 sectors. With 64K clusters another 64 remain as
            // 64-byte zeros; with clusters under 32K count turns negative, which is why it is
            // signed, and the loop below does nothing.
            count -= 64;
        }
    }
    for (long i = 0; i < count * 8; ++i)
        writes.emplace_back(64, 0);
    return writes;
}

bool sendFile(PlayerLink& link, Memory memory, const NewFile& file, const Bytes& data, Reply* reply) {
    selectMemory(link, memory);
    const auto command = writeFileCommand(memory, file, static_cast<std::uint32_t>(data.size()));
    Reply r{};
    bool ok = link.B_StartCmd() && link.B_ExtCmd(0);
    for (int i = 0; ok && i < 16; ++i)
        ok = link.B_WriteBulk(command.data() + 64 * i, 64);
    ok = ok && link.B_ReadBulk(r.data(), 64);
    // Handed out even after a failure; it is all zeros if the exchange stopped before the reply
    // was read.
    if (reply)
        *reply = r;
    ok = ok && link.B_OutCmd();
    // Byte 9 of the reply is the cluster size as a shift of 512, so 3 means 4096. The data can be
    // cut up only after this reply.
    if (ok)
        for (const Bytes& w : dataWrites(memory, data, 512u << r[9]))
            if (!(ok = link.B_WriteBulk(w.data(), static_cast<unsigned>(w.size()))))
                break;
    ok = ok && link.B_EndCmd();
    link.CloseDevice();
    return ok;
}

Upload readWholeFile(PlayerLink& link, Memory memory, const EntryName& name) {
    selectMemory(link, memory);
    Upload u;
    const auto command = playerlink::buildReadFile(link.f_internal, name.shortText, name.longName);
    bool ok = link.B_StartCmd() && link.B_ExtCmd(0) && link.B_WriteBulk(command.data(), 1024) && link.B_StartCmd() &&
              link.B_ReadBulk(u.reply.data(), 64);
    // Byte 2 is the index of the size's last byte. The size is at n - 3 to n and the cluster shift
    // at n + 1, so 3 to 62 keeps all of them inside the 64 bytes.
    const int n = u.reply[2];
    ok = ok && n >= 3 && n <= 62;  // outside, the reply cannot be read
    if (ok) {
        const std::uint32_t size =
            static_cast<std::uint32_t>(u.reply[n - 3] << 24 | u.reply[n - 2] << 16 | u.reply[n - 1] << 8 | u.reply[n]);
        const std::uint32_t cluster = 512u << u.reply[n + 1];
        const std::uint32_t q = size / cluster, r = size % cluster;
        // The piece is appended even if its read failed, so the stream's contents count only when
        // ok is true.
        auto readPiece = [&](unsigned length) {
            Bytes piece(length, 0);
            ok = ok && link.B_ReadBulk(piece.data(), length);
            u.stream.insert(u.stream.end(), piece.begin(), piece.end());
        };
        for (std::uint32_t b = 0; ok && b < q * cluster / 4096; ++b)
            readPiece(4096);
        // Sectors of the last cluster still to come. Data sectors are taken first and the rest is
        // drained, so a complete stream holds (q + 1) * cluster bytes, 24576 for a 20000-byte file
        // with 8192-byte clusters. The caller cuts it to the real size.
        long sectors = cluster / 512;
        for (std::uint32_t s = 0; ok && s < (r + 511) / 512; ++s, --sectors)
            for (int p = 0; p < 8; ++p)
                readPiece(64);
        for (; ok && sectors > 0; --sectors)
            for (int p = 0; p < 8; ++p)
                readPiece(64);
        ok = ok && link.B_EndCmd();
    }
    link.CloseDevice();
    u.ok = ok;
    return u;
}

// The command goes out as one write of 1024 bytes, not in 16 pieces as in sendFile, and a second
// StartCmd comes before its reply.
bool eraseFile(PlayerLink& link, Memory memory, const EntryName& name, Reply* finish) {
    selectMemory(link, memory);
    const auto command = playerlink::buildErase(link.f_internal, name.shortText, name.longName);
    const auto finishPacket = playerlink::buildFinish();
    Reply reply{}, finishReply{};
    const bool ok = link.B_StartCmd() && link.B_ExtCmd(0) && link.B_WriteBulk(command.data(), 1024) &&
                    link.B_StartCmd() && link.B_ReadBulk(reply.data(), 64) &&
                    link.B_WriteBulk(finishPacket.data(), 64) && link.B_ReadBulk(finishReply.data(), 64) &&
                    link.B_EndCmd();
    if (finish)
        *finish = finishReply;
    link.CloseDevice();
    return ok;
}

// True means that every step of the exchange went through; what the replies say is left to the
// caller, who gets them even after a failure.
bool formatMemory(PlayerLink& link, Memory memory, Reply* formatReply, Reply* finishReply) {
    selectMemory(link, memory);
    const auto command = playerlink::buildFormat(link.f_internal);
    const auto finishPacket = playerlink::buildFinish();
    Reply a{}, b{};
    const bool ok = link.B_StartCmd() && link.B_WriteBulk(command.data(), 64) && link.B_ReadBulk(a.data(), 64) &&
                    link.B_WriteBulk(finishPacket.data(), 64) && link.B_ReadBulk(b.data(), 64) && link.B_EndCmd();
    if (formatReply)
        *formatReply = a;
    if (finishReply)
        *finishReply = b;
    link.CloseDevice();
    return ok;
}

}  // namespace simtest
