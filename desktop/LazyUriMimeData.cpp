// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/LazyUriMimeData.h"

namespace {

const QString UriList = QStringLiteral("text/uri-list");

}  // namespace

LazyUriMimeData::LazyUriMimeData(std::function<QList<QUrl>()> provide) : provide_(std::move(provide)) {}

QStringList LazyUriMimeData::formats() const { return {UriList}; }

bool LazyUriMimeData::hasFormat(const QString& mimeType) const { return mimeType == UriList; }

QVariant LazyUriMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != UriList)
        return {};
    // A request that comes while the files are being made (the copy's dialog runs the event
    // loop) gets nothing rather than a second copy.
    if (!urls_) {
        if (providing_)
            return {};
        providing_ = true;
        urls_ = provide_ ? provide_() : QList<QUrl>{};
        providing_ = false;
    }
    if (type.id() == QMetaType::QByteArray || type.id() == QMetaType::QString) {
        QByteArray text;
        for (const QUrl& url : *urls_)
            text += url.toEncoded() + "\r\n";
        return type.id() == QMetaType::QString ? QVariant(QString::fromUtf8(text)) : QVariant(text);
    }
    QVariantList list;
    for (const QUrl& url : *urls_)
        list << url;
    return list;
}
