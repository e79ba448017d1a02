// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Building files for a volume and comparing what the volume lists with what the FAT
// tools see in its image.

#include "playersim/fat/FatVolume.h"
#include "support/Patterned.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fattest {

// A request as the firmware makes it: `shortName` is exactly 11 bytes (any bytes).
playersim::FatNewFile newFile(const std::string& shortName, const std::string& longNameUtf8, std::uint32_t size);

using testsupport::patternBytes;

// Creates the file through a writer, in uneven pieces. Returns the error, empty on success.
std::string writeFile(playersim::FatVolume& volume, const playersim::FatNewFile& file,
                      const std::vector<std::uint8_t>& data);

std::string storedShortName(const playersim::FatFileInfo& info);  // the 11 bytes
std::string longNameUtf8(const playersim::FatFileInfo& info);
// The short name as mtools shows it: BASE.EXT, or BASE when there is no extension.
std::string shortNameShown(const playersim::FatFileInfo& info);
// The name mtools shows: the long name, else the short name as BASE.EXT.
std::string displayName(const playersim::FatFileInfo& info);

// Every way the image, as fsck.fat and mtools see it, differs from what `volume` lists
// and reads: fsck findings, names in another order or form, other file bytes (mcopy
// extracts every file that is not empty).
std::vector<std::string> toolDisagreements(const std::string& image, const playersim::FatVolume& volume);
// Success when there is no such difference; else a failure that lists them.
::testing::AssertionResult toolsAgree(const std::string& image, const playersim::FatVolume& volume);

// Success when each name of each file (its long name and its short name as BASE.EXT)
// makes mcopy extract that file's bytes: no name leads to another file. Meant for files
// of distinct contents with ASCII short names.
::testing::AssertionResult everyNameReadsItsOwnFile(const std::string& image, const playersim::FatVolume& volume);

}  // namespace fattest
