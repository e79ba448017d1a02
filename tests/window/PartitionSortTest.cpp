// SPDX-License-Identifier: GPL-3.0-or-later
// The header-click sort: it orders the keys both ways, keeps the rows with their keys, and
// never exchanges two rows of equal keys.

#include "views/PartitionSort.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

struct Row {
    int key;
    int id;  // where the row started
};

// Sorts `keys` with rows that follow every swap; fails on a swap of equal keys.
std::vector<Row> sortRows(std::vector<int> keys, bool ascending) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < keys.size(); ++i)
        rows.push_back({keys[i], static_cast<int>(i)});
    pcsort::partitionSort(keys, ascending, [&rows](int a, int b) {
        EXPECT_NE(rows[static_cast<std::size_t>(a)].key, rows[static_cast<std::size_t>(b)].key) << a << " " << b;
        std::swap(rows[static_cast<std::size_t>(a)], rows[static_cast<std::size_t>(b)]);
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].key, keys[i]) << i;
    return rows;
}

std::vector<int> keysOf(const std::vector<Row>& rows) {
    std::vector<int> keys;
    keys.reserve(rows.size());
    for (const Row& row : rows)
        keys.push_back(row.key);
    return keys;
}

}  // namespace

TEST(PartitionSort, OrdersManyKeysBothWays) {
    std::mt19937 random(20020315);
    for (int round = 0; round < 200; ++round) {
        const int size = static_cast<int>(random() % 40);
        const int spread = 1 + static_cast<int>(random() % 10);  // few distinct keys: many equal ones
        std::vector<int> keys;
        keys.reserve(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i)
            keys.push_back(static_cast<int>(random() % static_cast<unsigned>(spread)));
        for (bool ascending : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "round " << round << (ascending ? " ascending" : " descending"));
            const std::vector<int> sorted = keysOf(sortRows(keys, ascending));
            std::vector<int> expected = keys;
            if (ascending)
                std::sort(expected.begin(), expected.end());
            else
                std::sort(expected.begin(), expected.end(), std::greater<int>());
            EXPECT_EQ(sorted, expected);
        }
    }
}

TEST(PartitionSort, EqualKeysStayWhereTheyAre) {
    for (bool ascending : {true, false}) {
        const std::vector<Row> rows = sortRows({7, 7, 7, 7}, ascending);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].id, static_cast<int>(i));
    }
}

TEST(PartitionSort, NoRowsOrOneRow) {
    EXPECT_TRUE(sortRows({}, true).empty());
    EXPECT_EQ(sortRows({5}, false).front().id, 0);
}
