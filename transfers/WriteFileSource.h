// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Write file command says about an open PC file: the name in the player's code
// page and in Unicode, the creation (birth) time in local time, the VBR mark and the size.

#include "transfers/PcFile.h"
#include "transfers/WriteFileCommand.h"

#include <optional>
#include <string>

namespace transfers {

// The file's birth time as a local FAT date and time; empty where the file system does not
// record it.
std::optional<FatTimestamp> creationTimestamp(const PcFile& file);

// `name` is the UTF-8 name the file is sent under. Its bytes for the short name and the
// byte counts are in the code page of the language id (a character that code page cannot
// hold becomes '_'); the long name is its exact UTF-16.
WriteFileDescription describePcFile(const PcFile& file, const std::string& name, int languageId);

}  // namespace transfers
