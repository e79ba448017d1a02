// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error a conversion ends with: its number and a description that names the file and
// the cause, e.g. "File not found: /home/u/memo.g726".

#include "soundshift/ConversionComponent.h"

#include <string>

namespace soundshift {

// `number` with its standard text, then ": " and `detail` when given.
ConversionError conversionError(int number, const std::string& detail = {});
// `path` and the system's text for `errnoValue`: "/a/b: Permission denied".
std::string pathAndCause(const std::string& path, int errnoValue);

}  // namespace soundshift
