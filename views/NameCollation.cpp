// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/NameCollation.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace {

QLocale linguisticLocale(const QLocale& locale) {
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

}  // namespace

NameCollation::NameCollation() : NameCollation(QLocale()) {}

NameCollation::NameCollation(const QLocale& locale) : collator_(linguisticLocale(locale)) {
    collator_.setCaseSensitivity(Qt::CaseSensitive);  // case still orders names the collation finds equal
    collator_.setNumericMode(false);                  // digits one by one, as the desktop's lists have them
}

bool NameCollation::less(const QString& a, const QString& b) const {
    const int byCollation = collator_.compare(a, b);
    // Names the collation cannot tell apart (other forms of one character) keep a fixed order.
    return byCollation != 0 ? byCollation < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

std::vector<std::size_t> NameCollation::order(const std::vector<QString>& names) const {
    // A key per name makes a 50,000-row folder as quick as comparing the names themselves.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const QString& name : names)
        keys.push_back(collator_.sortKey(name));
    std::vector<std::size_t> indexes(names.size());
    std::iota(indexes.begin(), indexes.end(), std::size_t{0});
    std::stable_sort(indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
        const int byCollation = keys[a].compare(keys[b]);
        return byCollation != 0 ? byCollation < 0 : QString::compare(names[a], names[b], Qt::CaseSensitive) < 0;
    });
    return indexes;
}
