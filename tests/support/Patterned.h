#pragma once
// Test data that differs from seed to seed and from byte to byte, so that a byte out of
// place shows.

#include <cstddef>
#include <string>

namespace testsupport {

inline std::string patterned(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (auto& c : data) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return data;
}

}  // namespace testsupport
