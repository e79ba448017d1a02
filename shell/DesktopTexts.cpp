// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DesktopTexts.h"

#include "transfers/NameList.h"

#include <QCoreApplication>
#include <algorithm>

// Joins the names left to right; an empty list gives an empty text and a single name stands alone.
QString nameListText(const std::vector<std::string>& names) {
    if (names.empty())
        return {};
    // The smaller of the two counts keeps the subtraction below from wrapping. With a limit of 3,
    // five names give listed 3 and rest 2, so two are only counted.
    const std::size_t listed = std::min(names.size(), transfers::FirstNamesShown);
    const std::size_t rest = names.size() - listed;
    QString list = QString::fromStdString(names.front());
    for (std::size_t i = 1; i < listed; ++i) {
        const QString name = QString::fromStdString(names[i]);
        // "and" goes before the last name only when none is left over; otherwise the "more" ending
        // brings its own. Both places are filled in one call, so a "%2" within a name stays as it
        // is.
        list = i + 1 == listed && rest == 0 ? QCoreApplication::translate("DesktopTexts", "%1 and %2").arg(list, name)
                                            : list + QStringLiteral(", ") + name;
    }
    if (rest > 0)
        list = QCoreApplication::translate("DesktopTexts", "%1 and %2 more").arg(list).arg(rest);
    return list;
}

// Expects at least one name: downloadDroppedFiles shows the box only for a list that is not empty.
QString notRegularFilesText(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return QCoreApplication::translate("DesktopTexts", "%1 is not a regular file: it is not downloaded.")
            .arg(QString::fromStdString(names.front()));
    // The count goes in before the names, so a "%1" in a file name is not taken for a place to
    // fill.
    return QCoreApplication::translate("DesktopTexts",
                                       "%1 dropped items are not regular files and are not downloaded: %2.")
        .arg(names.size())
        .arg(nameListText(names));
}

QString followedByPollingText() {
    return QCoreApplication::translate(
        "DesktopTexts",
        "The system has no folder watches left: changes to the folders are looked for every 2 seconds.");
}

QString draggedFilesLeftText(const QString& folder) {
    return QCoreApplication::translate(
               "DesktopTexts",
               "The file manager did not take the dragged files: they are left in %1 until the next drag.")
        .arg(folder);
}
