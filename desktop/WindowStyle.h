// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's own style (Fusion, or what the desktop chose) with one change: the
// arrow of a tool bar's extension button is read when it is first drawn. A tool bar asks
// for it when it is made, and reading Qt's built-in arrow offers the file to every image
// plug-in, which loads them all before the window's first paint; the button is drawn only
// when the bar does not fit, and the arrow drawn is the style's own.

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
};

}  // namespace desktop
