// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/ConversionErrors.h"

#include <cstring>

namespace soundshift {

namespace {

// Builds the error descriptions from a fixed text for each number, followed by an optional detail;
// a number not listed gets a general text.
const char* standardText(int number) {
    switch (number) {
    case ErrorUserInterrupt: return "User interrupt occurred";
    case ErrorFileNotFound: return "File not found";
    case ErrorFileExists: return "File already exists";
    case ErrorPathAccess: return "Path/File access error";
    case ErrorInvalidFormat: return "Invalid file format";
    default: return "Conversion failed";
    }
}

}  // namespace

ConversionError conversionError(int number, const std::string& detail) {
    ConversionError error;
    error.number = number;
    error.description = standardText(number);
    // Without a detail no colon is added: number 18 alone gives "User interrupt occurred".
    if (!detail.empty())
        error.description += ": " + detail;
    return error;
}

// The caller passes the errno value it saved, since errno itself may have changed by now.
std::string pathAndCause(const std::string& path, int errnoValue) { return path + ": " + std::strerror(errnoValue); }

}  // namespace soundshift
