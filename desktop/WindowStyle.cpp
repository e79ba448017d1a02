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

constexpr int FocusPen = 2;
constexpr int FocusInset = 3;  // inside a button's own frame

// The focus frame along the inside of `rect`, in `colour`.
void drawFocusFrame(QPainter* painter, const QRect& rect, const QColor& colour) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(colour, FocusPen));
    const int half = FocusPen / 2;
    painter->drawRect(rect.adjusted(half, half, -half, -half));
    painter->restore();
}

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

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (element != PE_FrameFocusRect || !option) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // On a row drawn in the highlight colour the frame takes the highlighted text's colour.
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    const QColor highlight = option->palette.color(QPalette::Highlight);
    const bool onHighlight = focus && focus->backgroundColor.isValid() && focus->backgroundColor == highlight;
    drawFocusFrame(painter, option->rect, onHighlight ? option->palette.color(QPalette::HighlightedText) : highlight);
}

void WindowStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && option && (option->state & State_HasFocus))
        drawFocusFrame(painter, option->rect.adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset),
                       option->palette.color(QPalette::Highlight));
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ToolButton && option && (option->state & State_HasFocus))
        drawFocusFrame(painter, option->rect.adjusted(1, 1, -1, -1), option->palette.color(QPalette::Highlight));
}

}  // namespace desktop
