// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One memory of the simulated player: a FAT volume kept in an image file, with a flat
// root directory of files with VFAT long names. This is the player's own file system;
// the firmware (playersim/firmware) is its only user.
//
// Every change is written through to the image file before the call returns, so the
// image is consistent (fsck.fat -n clean, readable by mtools) between any two calls. A
// process killed within a call leaves an image that the next open puts right.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace playersim {

// One root-directory file as the directory shows it.
struct FatFileInfo {
    std::array<std::uint8_t, 32> shortEntry{};  // the 32-byte short entry as stored
    std::vector<std::uint16_t> longName;        // UTF-16 units, no terminator; empty: none
    std::uint32_t size = 0;
};

// What the firmware asks for when it creates a file.
struct FatNewFile {
    std::array<std::uint8_t, 11> shortName{};  // requested 8.3 name (8 + 3, space padded)
    std::vector<std::uint16_t> longName;       // UTF-16 units without terminator; may be empty
    std::uint16_t date = 0;                    // FAT date and time for the entry
    std::uint16_t time = 0;
    std::uint32_t size = 0;  // exact size the data will have
};

class FatFileWriter;
class FatFileReader;

class FatVolume {
public:
    // Creates (or truncates) the image and writes an empty volume of `sizeBytes` with
    // clusters of `clusterBytes` (a power of two, 512 .. 65536).
    static std::unique_ptr<FatVolume> create(const std::string& imagePath, std::uint64_t sizeBytes,
                                             std::uint32_t clusterBytes, std::string* error);
    // Opens an existing image; null with `error` set when it is not a volume we can use.
    // What a change cut short by a killed process left on the image (FATs that differ,
    // clusters no entry reaches, long-name entries of no file, a wrong free count) is put
    // right first, so that such a file is there whole or not at all; `repairs` gets a line
    // per repair. Damage of any other kind is left as it is.
    static std::unique_ptr<FatVolume> open(const std::string& imagePath, std::string* error,
                                           std::vector<std::string>* repairs = nullptr);

    virtual ~FatVolume() = default;

    virtual std::uint64_t totalBytes() const = 0;  // data area bytes: clusters x cluster size
    virtual std::uint64_t freeBytes() const = 0;   // free clusters x cluster size
    virtual std::uint32_t clusterBytes() const = 0;
    virtual std::uint64_t imageBytes() const = 0;
    // 12, 16 or 32: the FAT type the volume's cluster count gives.
    virtual unsigned fatBits() const = 0;

    // Files of the root directory in directory order.
    virtual std::vector<FatFileInfo> list() const = 0;

    // Finds a file by its stored 11-byte short name and, when `longName` is not empty,
    // also by its long name (compared unit for unit). Index into list().
    virtual std::optional<std::size_t> find(const std::array<std::uint8_t, 11>& shortName,
                                            const std::vector<std::uint16_t>& longName) const = 0;

    // The whole content of file `index` of list().
    virtual bool readFile(std::size_t index, std::vector<std::uint8_t>& out, std::string* error) const = 0;
    // File `index` of list() opened for reading piece by piece. Null (`error` set) when its
    // cluster chain does not hold its size.
    virtual std::unique_ptr<FatFileReader> openFile(std::size_t index, std::string* error) = 0;

    virtual bool erase(std::size_t index, std::string* error) = 0;

    // Starts a new file. Refused (null, `error` set) when the name cannot be stored, when
    // the long name is already a name of another entry (its long or its short name, ASCII
    // case ignored: NameClash.h), or when the size does not fit the free space. The stored
    // short name is the requested one made valid and unique (upper case, invalid bytes
    // replaced, a numeric tail while it clashes with another entry's short or long name;
    // the rules are in ShortName.h); the long-name entries carry the checksum of the
    // stored name. commit() checks the long name again, as another writer may have
    // committed a file of that name in the meantime.
    virtual std::unique_ptr<FatFileWriter> beginFile(const FatNewFile& file, std::string* error) = 0;

    // Empties the volume: same size, same cluster size.
    virtual bool reformat(std::string* error) = 0;
};

// Receives a new file's data. The directory entry appears only on commit(); a writer
// destroyed without commit leaves no trace (no entry, no allocated cluster). A writer
// may outlive its volume object; after reformat() it refuses further data and commit.
class FatFileWriter {
public:
    virtual ~FatFileWriter() = default;
    virtual bool append(const std::uint8_t* data, std::size_t length, std::string* error) = 0;
    virtual std::uint64_t written() const = 0;
    // Requires exactly `size` bytes appended.
    virtual bool commit(std::string* error) = 0;
};

// Reads one file's content from the image a piece at a time. An erase of the file or a
// reformat of the volume while the reader is open voids it: every later read fails, so
// clusters given to another file meanwhile are never read as this file's bytes. Like a
// writer, a reader may outlive its volume object.
class FatFileReader {
public:
    virtual ~FatFileReader() = default;
    virtual std::uint32_t size() const = 0;
    // `length` bytes from `offset`, all within the file's size.
    virtual bool read(std::uint64_t offset, std::uint8_t* out, std::size_t length, std::string* error) = 0;
};

}  // namespace playersim
