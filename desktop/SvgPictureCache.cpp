// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SvgPictureCache.h"

#include "desktop/OwnFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>
#include <utility>

namespace desktop {

namespace {

// A cache file: this header, then the rows of premultiplied ARGB pixels, top to bottom.
struct CacheFileHeader {
    // Three fields of 4 bytes make 12 without padding. The numbers are in the machine's own byte
    // order.
    char magic[4];
    quint32 width;
    quint32 height;
};
constexpr char Magic[4] = {'P', 'D', 'I', '1'};
constexpr int MaxSide = 1024;  // larger than any icon is drawn

// The name depends on content and size, not on the path, so equal SVGs in two places share a file.
// A 32x32 drawing is named by 40 hex digits and "-32x32.argb".
QString cacheName(const QByteArray& svg, QSize pixels) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(svg);
    return QString::fromLatin1(hash.result().toHex()) +
           QStringLiteral("-%1x%2.argb").arg(pixels.width()).arg(pixels.height());
}

QImage readCached(int folder, const QByteArray& name, QSize pixels) {
    const qint64 rowBytes = qint64(pixels.width()) * 4;
    const std::optional<QByteArray> bytes =
        readOwnFile(folder, name, qint64(sizeof(CacheFileHeader)) + rowBytes * pixels.height());
    if (!bytes)
        return {};
    CacheFileHeader header{};
    std::memcpy(&header, bytes->constData(), sizeof header);
    if (std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.width != quint32(pixels.width()) ||
        header.height != quint32(pixels.height()))
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    const char* rows = bytes->constData() + sizeof header;
    for (int row = 0; row < pixels.height(); ++row)
        std::memcpy(image.scanLine(row), rows + rowBytes * row, static_cast<std::size_t>(rowBytes));
    return image;
}

void writeCached(int folder, const QByteArray& name, const QImage& image) {
    CacheFileHeader header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.width = quint32(image.width());
    header.height = quint32(image.height());
    const qint64 rowBytes = qint64(image.width()) * 4;
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.reserve(qsizetype(sizeof header + rowBytes * image.height()));
    for (int row = 0; row < image.height(); ++row)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(row)), rowBytes);
    // A whole file or none: another start may be reading it.
    static_cast<void>(writeOwnFile(folder, name, bytes));
}

}  // namespace

SvgPictureCache::SvgPictureCache(OwnFolderPlace place) : place_(std::move(place)) {}

SvgPictureCache& SvgPictureCache::shared() {
    static SvgPictureCache cache(OwnFolderPlace::inProgramCache(QStringLiteral("icons")));
    return cache;
}

bool SvgPictureCache::openFolder() {
    if (!folderTried_ && !place_.isEmpty()) {
        folderTried_ = true;
        QString refusal;
        folder_ = OwnFolder::open(place_, &refusal);
        if (!folder_.isOpen())
            qWarning("%s: %s: the drawn icons are not kept", qUtf8Printable(QCoreApplication::applicationName()),
                     qUtf8Printable(refusal));
    }
    return folder_.isOpen();
}

QImage SvgPictureCache::picture(const QString& path, QSize pixels) {
    if (pixels.isEmpty() || pixels.width() > MaxSide || pixels.height() > MaxSide)
        return {};
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray svg = source.readAll();
    const bool kept = openFolder();  // no cache folder (no home): drawn every time
    const QByteArray file = kept ? cacheName(svg, pixels).toLatin1() : QByteArray();
    if (kept)
        if (QImage cached = readCached(folder_.fd(), file, pixels); !cached.isNull())
            return cached;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    if (kept)
        writeCached(folder_.fd(), file, image);
    return image;
}

}  // namespace desktop
