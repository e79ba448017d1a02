// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SvgIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <memory>
#include <utility>

namespace desktop {

namespace {

class SvgIconEngine final : public QIconEngine {
public:
    SvgIconEngine(QString normal, QString selected) : normal_(std::move(normal)), selected_(std::move(selected)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        if (size.isEmpty())
            return QPixmap();
        const bool selected = mode == QIcon::Selected && !selected_.isEmpty();
        const QString key = QStringLiteral("%1x%2:%3").arg(size.width()).arg(size.height()).arg(static_cast<int>(mode));
        if (const auto found = cache_.constFind(key); found != cache_.constEnd())
            return *found;
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            renderer(selected).render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        if (mode != QIcon::Normal && !selected && QApplication::style()) {
            // A mode without a picture of its own is drawn as the style draws any icon in it
            // (greyed when disabled).
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        cache_.insert(key, picture);
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SvgIconEngine(normal_, selected_); }
    QString key() const override { return QStringLiteral("playerdesk-svg"); }

private:
    QSvgRenderer& renderer(bool selected) {
        std::unique_ptr<QSvgRenderer>& made = selected ? selectedRenderer_ : normalRenderer_;
        if (!made)
            made = std::make_unique<QSvgRenderer>(selected ? selected_ : normal_);
        return *made;
    }

    QString normal_;
    QString selected_;
    std::unique_ptr<QSvgRenderer> normalRenderer_;
    std::unique_ptr<QSvgRenderer> selectedRenderer_;
    QHash<QString, QPixmap> cache_;
};

}  // namespace

QIcon svgIcon(const QString& normal, const QString& selected) { return QIcon(new SvgIconEngine(normal, selected)); }

}  // namespace desktop
