// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's own style (Fusion, or what the desktop chose) with two changes:
// - the arrow of a tool bar's extension button is read when it is first drawn. A tool bar
//   asks for it when it is made, and reading Qt's built-in arrow offers the file to every
//   image plug-in, which loads them all before the window's first paint; the button is drawn
//   only when the bar does not fit, and the arrow drawn is the style's own;
// - the keyboard focus is plain to see, in any palette: a frame of the palette's highlight
//   colour around the current row of a list or tree (of the highlighted text's colour on a
//   selected row) and inside the button that has the focus, so that it never looks like
//   the default button.

#include <QProxyStyle>

namespace desktop {

class WindowStyle final : public QProxyStyle {
public:
    // Makes the application's style a WindowStyle on the same base style, once; does
    // nothing when it already is one or the base style cannot be made again.
    static void install();

    // Over `base`, which it takes.
    explicit WindowStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

}  // namespace desktop
