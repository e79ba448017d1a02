// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data of a drag whose files are made only when the drop asks for them: it offers a
// list of local file addresses (text/uri-list) from the start, and the first request for
// the list runs `provide` (which may take a while: a copy from the player); later requests
// get the same list.

#include <QList>
#include <QMimeData>
#include <QUrl>
#include <functional>
#include <optional>

class LazyUriMimeData : public QMimeData {
public:
    explicit LazyUriMimeData(std::function<QList<QUrl>()> provide);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    // Whether a drop has asked for the files.
    bool provided() const { return urls_.has_value(); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::function<QList<QUrl>()> provide_;
    mutable std::optional<QList<QUrl>> urls_;
    mutable bool providing_ = false;
};
