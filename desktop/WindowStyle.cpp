// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WindowStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <optional>

namespace desktop {

namespace {

// An icon that asks `base` for a standard icon the first time it is drawn or measured.
class DeferredStandardIcon final : public QIconEngine {
public:
    // Only notes the request; base is not asked until icon() runs.
    DeferredStandardIcon(QStyle* base, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : base_(base), which_(which), direction_(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // The copy takes along an icon already fetched; otherwise it fetches its own when first used.
    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }
    QString key() const override { return QStringLiteral("playerdesk-deferred-standard"); }

private:
    const QIcon& icon() {
        // An empty optional means not asked yet, while a null QIcon is a final answer, so a lookup
        // that found nothing is not repeated.
        if (!icon_) {
            QStyleOption option;
            option.direction = direction_;
            // No widget is passed, since the one that asked may be gone by the time the icon is
            // drawn.
            icon_ = base_ ? base_->standardIcon(which_, &option, nullptr) : QIcon();
        }
        return *icon_;
    }

    // Becomes null when the style is deleted, as an icon can outlive it; icon() then gives an
    // empty icon.
    QPointer<QStyle> base_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    std::optional<QIcon> icon_;
};

}  // namespace

WindowStyle::WindowStyle(QStyle* base) : QProxyStyle(base) {}

void WindowStyle::install() {
    QStyle* current = QApplication::style();
    if (!current || dynamic_cast<WindowStyle*>(current))
        return;
    // The application owns its current style and may delete it when another is set, so the proxy
    // gets a fresh style of the same name.
    if (QStyle* base = QStyleFactory::create(current->name()))
        QApplication::setStyle(new WindowStyle(base));
}

QIcon WindowStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Settled now, because the option belongs to the caller and may not last until the drawing.
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    // The base style is passed rather than this one, which would answer with another deferred
    // icon, and so on without end.
    return QIcon(new DeferredStandardIcon(baseStyle(), icon, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
}

}  // namespace desktop
