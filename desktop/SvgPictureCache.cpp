// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SvgPictureCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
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

QImage readCached(const QString& file, QSize pixels) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const qint64 rowBytes = qint64(pixels.width()) * 4;
    // Checked before anything is allocated: a 32x32 drawing must be 12 + 128 * 32 = 4108 bytes, so
    // a cut or overlong file is refused.
    if (in.size() != qint64(sizeof(CacheFileHeader)) + rowBytes * pixels.height())
        return {};
    CacheFileHeader header{};
    if (in.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header) ||
        std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.width != quint32(pixels.width()) ||
        header.height != quint32(pixels.height()))
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < pixels.height(); ++row)
        if (in.read(reinterpret_cast<char*>(image.scanLine(row)), rowBytes) != rowBytes)
            return {};
    return image;
}

void writeCached(const QString& folder, const QString& file, const QImage& image) {
    if (!QDir().mkpath(folder))
        return;
    QSaveFile out(file);  // a whole file or none: another start may be reading it
    if (!out.open(QIODevice::WriteOnly))
        return;
    CacheFileHeader header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.width = quint32(image.width());
    header.height = quint32(image.height());
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    for (int row = 0; row < image.height(); ++row)
        out.write(reinterpret_cast<const char*>(image.constScanLine(row)), qint64(image.width()) * 4);
    // The results of the writes need no check: QSaveFile remembers a failed one, and commit then
    // drops the temporary file and leaves an earlier cache file as it was.
    out.commit();
}

}  // namespace

SvgPictureCache::SvgPictureCache(QString folder) : folder_(std::move(folder)) {}

SvgPictureCache& SvgPictureCache::shared() {
    // Made at the first call, and the folder stays fixed from then on. The cache location contains
    // the application's name, so that must be set before.
    static SvgPictureCache cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/icons"));
    return cache;
}

// The SVG is read even when a drawing is kept, because its bytes give the cache file's name; a hit
// saves the parsing and painting.
QImage SvgPictureCache::picture(const QString& path, QSize pixels) {
    // The limit also bounds the memory of one drawing to 1024 * 1024 * 4 bytes, or 4 MiB.
    if (pixels.isEmpty() || pixels.width() > MaxSide || pixels.height() > MaxSide)
        return {};
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray svg = source.readAll();
    const bool kept = !folder_.isEmpty();  // no cache folder (no home): drawn every time
    const QString file = kept ? folder_ + '/' + cacheName(svg, pixels) : QString();
    if (kept)
        if (QImage cached = readCached(file, pixels); !cached.isNull())
            return cached;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show wherever the SVG paints nothing.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are written out or returned.
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    if (kept)
        writeCached(folder_, file, image);
    return image;
}

}  // namespace desktop
