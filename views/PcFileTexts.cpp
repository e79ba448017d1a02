// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PcFileTexts.h"

#include <QCoreApplication>
#include <ctime>

namespace pcfiletexts {

namespace {

constexpr std::uint64_t KiloByte = 1024;
constexpr std::uint64_t MegaByte = 1024 * 1024;
constexpr std::uint64_t SelectionBlock = 16384;
constexpr int DigitGroup = 3;

// Divides first and adds one for a remainder, so a value near the top of 64 bits does not wrap as
// value + unit - 1 would. 1025 by 1024 gives 1 + 1 = 2.
std::uint64_t roundedUpDivision(std::uint64_t value, std::uint64_t unit) {
    return value / unit + (value % unit != 0 ? 1 : 0);
}

QString groupedThousands(std::uint64_t value) {
    const QString digits = QString::number(value);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "1048576" has 6
        // left at i = 1 and 3 left at i = 4, giving "1,048,576". The i > 0 test keeps "123" from
        // starting with one.
        if (i > 0 && (digits.size() - i) % DigitGroup == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

QString sizeText(std::uint64_t bytes) {
    if (bytes == 0)
        return QStringLiteral("0 KB");
    if (bytes < KiloByte)
        return QStringLiteral("1 KB");
    return groupedThousands(roundedUpDivision(bytes, KiloByte)) + QStringLiteral(" KB");
}

QString typeText(const QString& name) {
    const qsizetype dot = name.lastIndexOf('.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    return QCoreApplication::translate("PcFileTexts", "%1 File").arg(extension);
}

QString dateText(const QDateTime& written) {
    // The C library's conversion: Qt's reads the zone's file again for every date.
    const std::time_t seconds = static_cast<std::time_t>(written.toSecsSinceEpoch());
    std::tm local{};
    // Null when the year does not fit the C structure; the date cell is then empty.
    if (!::localtime_r(&seconds, &local))
        return QString();
    return QString::asprintf("%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void readTimeZone() { ::tzset(); }

std::uint64_t selectionBytes(std::uint64_t fileBytes) {
    // 0 stays 0, 1 byte counts as 16384 and 16385 bytes as 32768.
    return roundedUpDivision(fileBytes, SelectionBlock) * SelectionBlock;
}

QString selectedSizeText(std::uint64_t totalBytes) {
    // The division is in floating point, so 1572864 bytes show as 1.5, padded with spaces to five
    // characters.
    return QCoreApplication::translate("PcFileTexts", "Selected Size = %1MB")
        .arg(static_cast<double>(totalBytes) / MegaByte, 5, 'f', 1);
}

}  // namespace pcfiletexts
