// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/FatImage.h"

#include "playersim/fat/BootSector.h"
#include "playersim/fat/LostClusters.h"

#include <algorithm>
#include <random>

namespace playersim {
namespace {

// Creates, opens, repairs and changes a FAT volume image, keeping the first FAT and the root
// directory in memory and using them to steer reads and writes of the image. A new file passes
// through reserve, writeData and addFile: clusters are first claimed in memory, then filled, then
// linked in the FAT, and last named in the root directory. That order, and the reverse one in
// erase, is what lets open recognise a change that was cut short and put it right. Claims on files
// being read and a generation number tell users still holding clusters that these are no longer
// theirs.
bool fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return false;
}

std::uint32_t newVolumeId() { return std::random_device{}(); }

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7E;

// Text for a message: bytes outside printable ASCII (code-page characters) become '?'.
std::string printableText(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kFirstPrintable || byte > kLastPrintable)
            c = '?';
    }
    return text;
}

// "1 cluster", "3 clusters".
std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "cluster 7", "clusters 7 to 9".
std::string span(std::size_t first, std::size_t last, const char* one, const char* many) {
    if (first == last)
        return std::string(one) + " " + std::to_string(first);
    return std::string(many) + " " + std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace

// The reservation flags have two extra slots so that they can be indexed by cluster number
// directly: with 10 clusters the numbers run from 2 to 11, and slots 0 and 1 stay unused.
FatImage::FatImage(ImageFile image, const FatGeometry& geometry, FatTable fat, RootDirectory root)
    : image_(std::move(image)),
      geometry_(geometry),
      fat_(std::move(fat)),
      root_(std::move(root)),
      reserved_(std::size_t{geometry.clusterCount} + 2, false) {}

std::shared_ptr<FatImage> FatImage::create(const std::string& path, std::uint64_t sizeBytes, std::uint32_t clusterBytes,
                                           std::string* error) {
    auto geometry = planGeometry(sizeBytes, clusterBytes, error);
    if (!geometry)
        return nullptr;
    ImageFile file;
    if (!ImageFile::create(path, geometry->volumeBytes(), file, error))
        return nullptr;
    FatTable fat = FatTable::empty(geometry->fatBits, geometry->clusterCount,
                                   std::size_t{geometry->fatSectors} * kSectorBytes, kMediaByte);
    // On FAT32 the root directory is itself a cluster chain, so its first cluster is marked as a
    // one-cluster chain before anything is written. Otherwise it would count as free and could be
    // handed to a file.
    if (geometry->fatBits == 32)
        fat.set(geometry->rootCluster, fat.endOfChain());
    std::shared_ptr<FatImage> image(
        new FatImage(std::move(file), *geometry, std::move(fat), RootDirectory::empty(*geometry)));
    if (!image->writeFreshVolume(newVolumeId(), error))
        return nullptr;
    return image;
}

std::shared_ptr<FatImage> FatImage::open(const std::string& path, std::string* error,
                                         std::vector<std::string>* repairs) {
    ImageFile file;
    if (!ImageFile::open(path, file, error))
        return nullptr;
    Sector boot{};
    // The size is checked first so that a tiny or empty file gets a message about the volume and
    // not a plain read error.
    if (file.size() < kSectorBytes) {
        fail(error, "not a usable FAT volume: image smaller than one sector");
        return nullptr;
    }
    if (!file.read(0, boot.data(), boot.size(), error))
        return nullptr;
    auto geometry = parseBootSector(boot, file.size(), error);
    if (!geometry)
        return nullptr;

    // Only the first FAT is loaded, and it becomes the table in memory. The other copies are
    // compared with it later, in repairCutChanges.
    std::vector<std::uint8_t> raw(std::size_t{geometry->fatSectors} * kSectorBytes);
    if (!file.read(geometry->fatOffset(0), raw.data(), raw.size(), error))
        return nullptr;
    FatTable fat(geometry->fatBits, geometry->clusterCount, std::move(raw));

    // The stored free count is kept aside for the repair step to compare with the count taken from
    // the FAT. It stays unknown when there is no valid FSInfo sector, and then no comparison takes
    // place.
    std::uint32_t fsInfoFree = kUnknownFreeCount;
    if (geometry->fsInfoSector != 0) {
        Sector info{};
        if (!file.read(std::uint64_t{geometry->fsInfoSector} * kSectorBytes, info.data(), info.size(), error))
            return nullptr;
        if (isFsInfo(info))
            fsInfoFree = fsInfoFreeCount(info);
        else
            geometry->fsInfoSector = 0;  // none to keep up to date
    }
    RootDirectory root;
    if (!RootDirectory::load(file, *geometry, fat, root, error))
        return nullptr;
    std::shared_ptr<FatImage> image(new FatImage(std::move(file), *geometry, std::move(fat), std::move(root)));
    std::vector<std::string> done;
    // Repairs run before anyone else can hold the image. Damage that they do not cover still lets
    // the open succeed, while a read or write error during them makes it fail.
    if (!image->repairCutChanges(fsInfoFree, done, error))
        return nullptr;
    if (repairs)
        *repairs = std::move(done);
    return image;
}

bool FatImage::repairCutChanges(std::uint32_t fsInfoFree, std::vector<std::string>& repairs, std::string* error) {
    // The lost clusters are worked out before any write, so an image with other damage is left
    // untouched by all the steps below.
    const auto lost = lostClusters(image_, geometry_, fat_, root_, nullptr);
    if (!lost)
        return true;  // damage no cut-short change leaves: served as it is

    // Each step leaves what a later open still puts right, should this one be killed too.
    // Where the FATs differ, the first holds the newer state, as every change writes it
    // first. Copied over the others, it may hold a chain that no entry reaches yet (a new
    // file's) or any more (an erased file's), which the freeing below takes back.
    const std::size_t fatBytes = static_cast<std::size_t>(fatBytesFor(geometry_.fatBits, geometry_.clusterCount + 2));
    std::vector<std::uint8_t> other(fatBytes);
    for (std::uint32_t copy = 1; copy < geometry_.fatCount; ++copy) {
        if (!image_.read(geometry_.fatOffset(copy), other.data(), other.size(), error))
            return false;
        const auto differs = std::mismatch(other.begin(), other.end(), fat_.bytes().begin()).first;
        if (differs == other.end())
            continue;
        const auto begin = static_cast<std::size_t>(differs - other.begin());
        // Trims the equal tail, so one write spans from the first difference to the last. If bytes
        // 10 and 14 differ, begin is 10 and end becomes 15. The loop needs no lower bound because
        // the byte at begin is known to differ.
        std::size_t end = fatBytes;
        while (other[end - 1] == fat_.bytes()[end - 1])
            --end;
        if (!image_.write(geometry_.fatOffset(copy) + begin, &fat_.bytes()[begin], end - begin, error))
            return false;
        repairs.push_back("FAT " + std::to_string(copy + 1) + " differed from the first in " +
                          span(begin, end - 1, "byte", "bytes") + "; copied the first over them");
    }

    const std::vector<std::size_t> stray = strayLongNameEntries(root_.entries(), root_.entryCount());
    for (std::size_t index : stray)
        if (!root_.markDeleted(image_, index, error))
            return false;
    if (!stray.empty())
        repairs.push_back("marked " + counted(stray.size(), "long-name entry", "long-name entries") +
                          " deleted that belonged to no file (root directory " +
                          span(stray.front(), stray.back(), "entry", "entries") + ")");

    if (!lost->empty()) {
        // Clearing the entries raises the free count and widens the dirty range, so the flush
        // below writes the change to every FAT copy and the new count to the FSInfo sector.
        for (std::uint32_t c : *lost)
            fat_.set(c, 0);
        if (!flushFat(error))
            return false;
        repairs.push_back("freed " + counted(lost->size(), "cluster", "clusters") +
                          " that no directory entry reached (" +
                          span(lost->front(), lost->back(), "cluster", "clusters") + ")");
    }

    // Compared only now, since freeing clusters changes the count. If a new file of 3 clusters was
    // cut short after the first FAT was written, FSInfo may still say 103 while the table counted
    // 100; with the 3 freed both say 103 and there is nothing to report.
    if (geometry_.fsInfoSector != 0 && fsInfoFree != kUnknownFreeCount && fsInfoFree != fat_.freeCount()) {
        // When clusters were freed, flushFat has already written the sector, so only the message
        // is still needed.
        if (lost->empty() && !writeFsInfo(error))
            return false;
        repairs.push_back("the free count of the FSInfo sector said " + counted(fsInfoFree, "cluster", "clusters") +
                          "; set it to " + std::to_string(fat_.freeCount()));
    }
    return true;
}

bool FatImage::writeFreshVolume(std::uint32_t volumeId, std::string* error) {
    Sector boot = encodeBootSector(geometry_, volumeId);
    if (!image_.write(0, boot.data(), boot.size(), error))
        return false;
    // The backup area takes two sectors: the copy of the boot sector and, right after it, a copy
    // of the FSInfo sector. The latter gets 0xFFFFFFFF as its search hint, meaning that none is
    // known.
    if (geometry_.backupBootSector != 0) {
        std::uint64_t at = std::uint64_t{geometry_.backupBootSector} * kSectorBytes;
        if (!image_.write(at, boot.data(), boot.size(), error))
            return false;
        Sector info = encodeFsInfo(fat_.freeCount(), 0xFFFFFFFF);
        if (!image_.write(at + kSectorBytes, info.data(), info.size(), error))
            return false;
    }
    for (std::uint32_t copy = 0; copy < geometry_.fatCount; ++copy)
        if (!image_.write(geometry_.fatOffset(copy), fat_.bytes().data(), fat_.bytes().size(), error))
            return false;
    // The whole table has just been written, so the pending range is dropped; the next flush then
    // writes only what changes from here on.
    fat_.takeDirty();
    if (!writeFsInfo(error))
        return false;
    return root_.writeAll(image_, error);
}

bool FatImage::reformat(std::string* error) {
    fat_ = FatTable::empty(geometry_.fatBits, geometry_.clusterCount, std::size_t{geometry_.fatSectors} * kSectorBytes,
                           kMediaByte);
    if (geometry_.fatBits == 32) {
        fat_.set(geometry_.rootCluster, fat_.endOfChain());
        // Sector 1 can hold FSInfo only if at least two sectors are reserved, and the backup pair
        // in sectors 6 and 7 needs at least eight. The field is set anew because open clears it
        // when the old sector was not a valid FSInfo.
        geometry_.fsInfoSector = geometry_.reservedSectors > 1 ? 1 : 0;
        geometry_.backupBootSector = geometry_.reservedSectors > 7 ? 6 : 0;
    }
    root_ = RootDirectory::empty(geometry_);
    // Reservations are dropped together with their count, and the generation moves on so that a
    // writer releasing its old clusters later cannot cancel a reservation made after the reformat.
    reserved_.assign(reserved_.size(), false);
    reservedCount_ = 0;
    searchFrom_ = 2;
    ++generation_;
    voidReads(std::nullopt);
    return writeFreshVolume(newVolumeId(), error);
}

std::vector<DirectoryFile> FatImage::files() const { return scanDirectory(root_.entries(), root_.entryCount()); }

bool FatImage::readFile(const DirectoryFile& file, std::vector<std::uint8_t>& out, std::string* error) const {
    const std::uint32_t cb = geometry_.clusterBytes();
    const std::uint32_t size = file.info.size;
    out.assign(size, 0);
    std::uint32_t cluster = entryFirstCluster(file.info.shortEntry.data(), geometry_.fatBits == 32);
    // Reads cluster by cluster, the last one only as far as the size goes: 1300 bytes in 512-byte
    // clusters are read as 512, 512 and 276. An empty file never looks at its first cluster.
    for (std::uint64_t done = 0; done < size;) {
        if (!fat_.isDataCluster(cluster))
            return fail(error, "file's cluster chain is broken");
        std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(cb, size - done));
        if (!image_.read(geometry_.clusterOffset(cluster), &out[done], part, error))
            return false;
        done += part;
        // The link is followed only while bytes are missing. After the last part it is normally an
        // end marker, which the check above would take for a broken chain.
        if (done < size)
            cluster = fat_.get(cluster);
    }
    return true;
}

std::shared_ptr<const FatImage::ReadClaim> FatImage::claimRead(const DirectoryFile& file) {
    auto claim = std::make_shared<ReadClaim>();
    claim->firstCluster = entryFirstCluster(file.info.shortEntry.data(), geometry_.fatBits == 32);
    // The list holds weak pointers, so a claim lives as long as its reader keeps it. Expired ones
    // are swept out here, which keeps the list from growing with every file opened.
    std::erase_if(reads_, [](const std::weak_ptr<ReadClaim>& r) { return r.expired(); });
    reads_.push_back(claim);
    return claim;
}

// Claims are matched by first cluster, which identifies a file that has data. Readers see the
// change through the claim they share with this list.
void FatImage::voidReads(std::optional<std::uint32_t> firstCluster) {
    for (const std::weak_ptr<ReadClaim>& r : reads_)
        if (auto claim = r.lock(); claim && (!firstCluster || claim->firstCluster == *firstCluster))
            claim->voided = true;
}

std::optional<std::vector<std::uint32_t>> FatImage::dataChain(const DirectoryFile& file, std::string* error) const {
    const std::uint32_t cb = geometry_.clusterBytes();
    // Rounds up to whole clusters: 1025 bytes in 512-byte clusters need 3. A count above the
    // number of clusters on the volume cannot be honest, and refusing it here also bounds the
    // memory reserved and the walk below.
    const std::uint64_t count = (std::uint64_t{file.info.size} + cb - 1) / cb;
    if (count > geometry_.clusterCount) {
        fail(error, "file's cluster chain is broken");
        return std::nullopt;
    }
    std::vector<std::uint32_t> chain;
    chain.reserve(static_cast<std::size_t>(count));
    std::uint32_t cluster = entryFirstCluster(file.info.shortEntry.data(), geometry_.fatBits == 32);
    while (chain.size() < count) {
        if (!fat_.isDataCluster(cluster)) {
            fail(error, "file's cluster chain is broken");
            return std::nullopt;
        }
        chain.push_back(cluster);
        cluster = fat_.get(cluster);
    }
    return chain;
}

bool FatImage::readData(std::uint32_t cluster, std::uint32_t offset, void* data, std::size_t length,
                        std::string* error) const {
    // The offset is relative to the start of the cluster. Nothing here stops a read from running
    // into the next cluster on the image, which may belong to another file, so callers must keep
    // within one cluster.
    return image_.read(geometry_.clusterOffset(cluster) + offset, data, length, error);
}

bool FatImage::erase(const DirectoryFile& file, std::string* error) {
    // Readers of the file stop before its clusters can be given to another.
    voidReads(entryFirstCluster(file.info.shortEntry.data(), geometry_.fatBits == 32));
    // The short entry goes first: cut short after it, the file is gone and what is left
    // (long-name entries of no file, a chain no entry reaches) is put right at the next open.
    for (std::size_t i = file.shortEntry + 1; i-- > file.firstEntry;)
        if (!root_.markDeleted(image_, i, error))
            return false;
    // The first cluster comes from the caller's copy of the entry, so it is still known after the
    // entry on the volume has been marked deleted.
    std::uint32_t cluster = entryFirstCluster(file.info.shortEntry.data(), geometry_.fatBits == 32);
    // Bounded by the cluster count, so a looping chain cannot hold us.
    for (std::uint32_t steps = 0; fat_.isDataCluster(cluster) && steps < geometry_.clusterCount; ++steps) {
        // The link must be read before the entry is cleared, or the rest of the chain would be
        // lost. A zero here means that the cluster is already free, as when a looping chain
        // returns to one just cleared.
        std::uint32_t next = fat_.get(cluster);
        if (next == 0)
            break;
        fat_.set(cluster, 0);
        cluster = next;
    }
    return flushFat(error);
}

std::optional<std::vector<std::uint32_t>> FatImage::reserve(std::uint32_t count) {
    if (count > availableClusters())
        return std::nullopt;
    std::vector<std::uint32_t> taken;
    taken.reserve(count);
    const std::uint32_t first = 2, end = geometry_.clusterCount + 2;
    // The search resumes where the last one stopped and wraps around once. With 10 clusters and a
    // start at 11, it looks at 11, then 2, 3 and so on up to 10.
    std::uint32_t c = searchFrom_ >= first && searchFrom_ < end ? searchFrom_ : first;
    for (std::uint32_t looked = 0; taken.size() < count && looked < geometry_.clusterCount; ++looked) {
        if (fat_.get(c) == 0 && !reserved_[c]) {
            reserved_[c] = true;
            taken.push_back(c);
        }
        c = c + 1 < end ? c + 1 : first;
    }
    reservedCount_ += static_cast<std::uint32_t>(taken.size());
    searchFrom_ = c;
    // All or nothing: a partial result is handed back, which also takes it out of the reserved
    // count raised just above.
    if (taken.size() < count) {
        release(taken, generation_);
        return std::nullopt;
    }
    return taken;
}

void FatImage::unreserve(std::uint32_t cluster) {
    // The flag is tested so that releasing a cluster twice, or one that addFile has already moved
    // into the FAT, does not lower the count a second time.
    if (cluster < reserved_.size() && reserved_[cluster]) {
        reserved_[cluster] = false;
        --reservedCount_;
    }
}

void FatImage::release(const std::vector<std::uint32_t>& clusters, std::uint64_t generation) {
    if (generation != generation_)
        return;  // a reformat already dropped every reservation
    for (std::uint32_t c : clusters)
        unreserve(c);
}

bool FatImage::writeData(std::uint32_t cluster, std::uint32_t offset, const std::uint8_t* data, std::size_t length,
                         std::string* error) {
    // Touches only the data area. Until addFile links the cluster, neither the FAT nor the
    // directory refers to what is written here.
    return image_.write(geometry_.clusterOffset(cluster) + offset, data, length, error);
}

std::vector<EntryNames> FatImage::names() const { return directoryNames(root_.entries(), root_.entryCount()); }

bool FatImage::checkNameIsFree(const LongName& longName, std::string* error) const {
    const std::vector<EntryNames> all = names();
    const EntryNames* holder = holderOfLongName(longName, all);
    if (!holder)
        return true;
    const std::string what = holder->kind == EntryNames::Kind::Folder ? "folder" : "file";
    // The clash may be with another entry's short name, which the user may never have seen, so
    // that case gets a message naming it.
    if (sameLongName(holder->longName, longName))
        return fail(error, "a " + what + " of that name exists");
    return fail(error, "a " + what + " of that name exists: " + printableText(shownShortName(holder->shortName)) +
                           " is the short name of another " + what);
}

ShortName FatImage::uniqueShortName(const ShortName& name) const {
    const std::vector<EntryNames> taken = names();
    // The plain name is kept when it is free; otherwise numeric tails are tried from 1 upwards and
    // the first free one wins.
    if (!shortNameTaken(name, taken))
        return name;
    // A directory holds at most 65536 entries, so a free tail turns up long before this.
    for (unsigned n = 1; n < 1000000; ++n) {
        ShortName candidate = withNumericTail(name, n);
        if (!shortNameTaken(candidate, taken))
            return candidate;
    }
    return name;
}

bool FatImage::addFile(const FatNewFile& file, const std::vector<std::uint32_t>& chain, std::string* error) {
    // Checked again here: another writer may have committed a file of this name since.
    if (!checkNameIsFree(file.longName, error))
        return false;
    const std::size_t entryCount = 1 + longNameEntryCount(file.longName.size());
    auto growth = root_.growthFor(entryCount);
    if (!growth)
        return fail(error, "root directory is full");
    std::optional<std::size_t> at;
    // Zero growth means that the directory already has a long enough run of free entries. The
    // entries of one file must lie next to each other, so scattered free ones do not help.
    if (*growth == 0) {
        at = root_.findFreeRun(entryCount);
    } else {
        auto extra = reserve(*growth);
        if (!extra)
            return fail(error, "not enough free space for the root directory");
        at = root_.grow(image_, fat_, *extra, error);
        // The reservation ends whether or not growing worked, so a failure does not keep the
        // clusters out of use.
        for (std::uint32_t c : *extra)
            unreserve(c);
        if (!at)
            return false;
    }

    // Each cluster points to the next and the last gets the end marker: chain 5, 6, 9 gives 5 to
    // 6, 6 to 9 and 9 to end. Free and reserved counts fall together, so the number of available
    // clusters stays the same.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        fat_.set(chain[i], i + 1 < chain.size() ? chain[i + 1] : fat_.endOfChain());
        unreserve(chain[i]);
    }
    // The chain must be on the image before any entry names it. Cut short here, it is merely
    // unreachable and can be freed at the next open.
    if (!flushFat(error))
        return false;

    ShortEntryFields fields;
    fields.name = uniqueShortName(sanitizeShortName(file.shortName));
    fields.date = file.date;
    fields.time = file.time;
    fields.firstCluster = chain.empty() ? 0 : chain.front();
    fields.size = file.size;
    std::vector<DirEntry> entries;
    // The long-name entries carry a checksum of the short name, so the short name must be final,
    // numeric tail included, before they are encoded.
    if (!file.longName.empty())
        entries = encodeLongName(file.longName, shortNameChecksum(fields.name));
    entries.push_back(encodeShortEntry(fields, geometry_.fatBits == 32));
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (!root_.writeEntry(image_, *at + k, entries[k], error))
            return false;
    return true;
}

bool FatImage::flushFat(std::string* error) {
    FatTable::Range r = fat_.takeDirty();
    // An empty range means that no FAT entry changed, so only the FSInfo sector is written.
    // Otherwise the same bytes go to each copy, the first FAT leading, as the repair relies on.
    if (r.begin != r.end) {
        for (std::uint32_t copy = 0; copy < geometry_.fatCount; ++copy)
            if (!image_.write(geometry_.fatOffset(copy) + r.begin, &fat_.bytes()[r.begin], r.end - r.begin, error))
                return false;
    }
    return writeFsInfo(error);
}

bool FatImage::writeFsInfo(std::string* error) {
    // Having no FSInfo sector counts as success, so callers need not ask about the FAT type.
    if (geometry_.fatBits != 32 || geometry_.fsInfoSector == 0)
        return true;
    std::uint32_t hint = fat_.freeCount() == 0 ? 0xFFFFFFFF : searchFrom_;
    Sector info = encodeFsInfo(fat_.freeCount(), hint);
    return image_.write(std::uint64_t{geometry_.fsInfoSector} * kSectorBytes, info.data(), info.size(), error);
}

}  // namespace playersim
