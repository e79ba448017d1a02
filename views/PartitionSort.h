// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The header-click sort of the PC file list: a partition sort over a row's keys that
// swaps two rows only when their keys differ, so rows of equal keys are never exchanged
// with each other directly. The caller's swapRows moves the rows themselves; the keys
// move along with them here.

#include <cstddef>
#include <utility>
#include <vector>

namespace pcsort {

template <typename Key, typename SwapRows>
void partitionSort(std::vector<Key>& keys, int lo, int hi, bool ascending, SwapRows& swapRows) {
    if (lo >= hi)
        return;
    const Key pivot = keys[static_cast<std::size_t>((lo + hi) / 2)];
    auto key = [&keys](int row) -> const Key& { return keys[static_cast<std::size_t>(row)]; };
    int i = lo;
    int j = hi;
    while (i <= j) {
        if (ascending) {
            while (i < hi && key(i) < pivot)
                ++i;
            while (j > lo && pivot < key(j))
                --j;
        } else {
            while (i < hi && pivot < key(i))
                ++i;
            while (j > lo && key(j) < pivot)
                --j;
        }
        if (i <= j) {
            if (!(key(i) == key(j))) {
                std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
                swapRows(i, j);
            }
            ++i;
            --j;
        }
    }
    if (lo < j)
        partitionSort(keys, lo, j, ascending, swapRows);
    if (i < hi)
        partitionSort(keys, i, hi, ascending, swapRows);
}

// Sorts all rows: `keys` holds row r's key at r; swapRows(a, b) exchanges rows a and b.
template <typename Key, typename SwapRows>
void partitionSort(std::vector<Key>& keys, bool ascending, SwapRows swapRows) {
    partitionSort(keys, 0, static_cast<int>(keys.size()) - 1, ascending, swapRows);
}

}  // namespace pcsort
