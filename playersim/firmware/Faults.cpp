// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/Faults.h"

#include <array>
#include <utility>

namespace playersim {

namespace {
// One table ties each corruption kind to its text name, and both lookups search it, so a name
// printed by corruptionName can be read back by corruptionFromName. A kind without an entry here
// would print as "?".
constexpr std::array<std::pair<CorruptionKind, std::string_view>, 5> Names = {{
    {CorruptionKind::DirectoryCount, "wrong-v"},
    {CorruptionKind::ClusterExponent, "cluster-exponent"},
    {CorruptionKind::ReadLengthByte, "read-n"},
    {CorruptionKind::ManyRecords, "many-records"},
    {CorruptionKind::ShortData, "short-data"},
}};
}

std::string_view corruptionName(CorruptionKind kind) {
    for (const auto& [k, name] : Names)
        if (k == kind)
            return name;
    return "?";
}

// The match is exact, including case; an unknown name gives nullopt.
std::optional<CorruptionKind> corruptionFromName(std::string_view name) {
    for (const auto& [k, n] : Names)
        if (n == name)
            return k;
    return std::nullopt;
}

std::string describe(const Corruption& corruption) {
    std::string text(corruptionName(corruption.kind));
    // Tests for presence, so a given value of 0 is still printed, as in "read-n 0".
    if (corruption.value)
        text += " " + std::to_string(*corruption.value);
    return text;
}

}  // namespace playersim
