// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole files in and out for the tests: what a test puts on the PC side or reads back.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The bytes of the file; empty when it cannot be read.
std::vector<std::uint8_t> readFileBytes(const std::string& path);
std::string readFileText(const std::string& path);

// Creates or replaces the file with exactly these bytes.
void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeFileText(const std::string& path, const std::string& text);

}  // namespace testsupport
