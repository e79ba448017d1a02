// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SvgIcon.h"

#include "desktop/SvgPictureCache.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <utility>

namespace desktop {

namespace {

// Draws an icon from one or two SVG files on demand and keeps the pixmaps it made. paint turns its
// rectangle into device pixels and relies on pixmap, which looks in the engine's own table, then
// either asks the shared SvgPictureCache or lets the style derive the mode from the normal
// picture. svgIcon wraps an engine in a QIcon, which owns it from then on.
class SvgIconEngine final : public QIconEngine {
public:
    SvgIconEngine(QString normal, QString selected) : normal_(std::move(normal)), selected_(std::move(selected)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // With a device pixel ratio of 2, a 16x16 rectangle asks for a 32x32 pixmap and draws it
        // into the 16x16 rectangle, so no detail is lost.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.isEmpty())
            return QPixmap();
        const bool selected = mode == QIcon::Selected && !selected_.isEmpty();
        // The state is left out because on and off look the same here. A 16x16 normal picture has
        // the key "16x16:0".
        const QString key = QStringLiteral("%1x%2:%3").arg(size.width()).arg(size.height()).arg(static_cast<int>(mode));
        if (const auto found = cache_.constFind(key); found != cache_.constEnd())
            return *found;
        QPixmap picture;
        // Selected mode comes here too when no selected picture was given. The call below uses
        // Normal, so it goes one level deep and also fills the normal entry.
        if (mode != QIcon::Normal && !selected) {
            // A mode without a picture of its own is drawn from the normal one as the style
            // draws any icon in it (greyed when disabled).
            picture = pixmap(size, QIcon::Normal, state);
            if (QApplication::style()) {
                QStyleOption option;
                option.palette = QGuiApplication::palette();
                picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
            }
        } else {
            picture = QPixmap::fromImage(SvgPictureCache::shared().picture(selected ? selected_ : normal_, size));
            if (picture.isNull()) {  // an unreadable picture draws nothing
                picture = QPixmap(size);
                picture.fill(Qt::transparent);
            }
        }
        cache_.insert(key, picture);
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SvgIconEngine(normal_, selected_); }
    QString key() const override { return QStringLiteral("playerdesk-svg"); }

private:
    QString normal_;
    QString selected_;
    QHash<QString, QPixmap> cache_;
};

}  // namespace

QIcon svgIcon(const QString& normal, const QString& selected) { return QIcon(new SvgIconEngine(normal, selected)); }

}  // namespace desktop
