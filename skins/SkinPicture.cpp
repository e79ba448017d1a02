// SPDX-License-Identifier: GPL-3.0-or-later
#include "skins/SkinPicture.h"

#include <QImageReader>
#include <sys/stat.h>
#include <unistd.h>

namespace skins {

namespace {

constexpr int AllocationLimitMiB = 64;

// `format` names the picture's format when it is known: the reader then takes that format
// alone instead of offering the file to every image plug-in (which loads them all).
std::optional<QPixmap> readPicture(const QString& path, const char* format) {
    QImageReader reader(path, format);
    if (format)
        reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(AllocationLimitMiB);
    const QSize size = reader.size();  // from the header, before any pixel is read
    if (!size.isValid() || size.isEmpty() || size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return std::nullopt;
    return QPixmap::fromImage(image);
}

}  // namespace

std::optional<QPixmap> loadPicture(const QString& path) { return readPicture(path, nullptr); }

std::optional<QPixmap> resourcePicture(int resource) {
    if (resource != IDB_DEFAULT)
        return std::nullopt;
    return readPicture(QStringLiteral(":/skins/default.bmp"), "bmp");
}

bool usableSkinFile(const QString& path) {
    if (path.isEmpty())
        return false;
    const QByteArray native = path.toLocal8Bit();
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(native.constData(), W_OK) != 0)
        return false;
    // A file marked read-only stays read-only for this purpose even to the superuser, whom
    // access() lets write anything.
    const mode_t writeBit = st.st_uid == ::getuid() ? S_IWUSR : st.st_gid == ::getgid() ? S_IWGRP : S_IWOTH;
    return ::getuid() == 0 ? (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 : (st.st_mode & writeBit) != 0;
}

}  // namespace skins
