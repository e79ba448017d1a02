// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order the desktop's own lists give names in: the locale's collation, where case is
// only the last difference (MEMO02.g726, memo03.g726, one.mp3, Song.mp3) and accented and
// Korean names sit where a reader looks for them. The PC list's rows and the folder tree's
// siblings are inserted in it; the header's sort keeps its byte order.

#include <QCollator>
#include <QString>

#include <vector>

class NameCollation {
public:
    // The window's locale; the C locale has no linguistic order, so it stands for English.
    NameCollation();
    explicit NameCollation(const QLocale& locale);

    bool less(const QString& a, const QString& b) const;
    // The indexes of `names` in this order, equal names in the order they came.
    std::vector<std::size_t> order(const std::vector<QString>& names) const;

private:
    QCollator collator_;
};
