// SPDX-License-Identifier: GPL-3.0-or-later
// Rows drawn over a background picture are readable whatever the palette: dark text over a
// light picture, light text over a dark one, checked on the pixels of a grabbed list.

#include "skins/CListCtrlImg.h"
#include "skins/CTreeCtrlImg.h"
#include "skins/SkinPicture.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <memory>

namespace {

double luminance(QRgb pixel) { return (0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel)) / 255; }

// How many pixels of `area` in `image` are darker than `below` or, with `light`, lighter
// than `above`.
int pixelsBeyond(const QImage& image, const QRect& area, bool light, double bound) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = luminance(image.pixel(x, y));
            count += light ? (l > bound ? 1 : 0) : (l < bound ? 1 : 0);
        }
    return count;
}

// A dark palette as a dark desktop theme gives it: light text on dark bases.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(50, 50, 50));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return dark;
}

class ReadableRows : public ::testing::Test {
protected:
    ReadableRows() : saved_(QApplication::palette()) { QApplication::setPalette(darkPalette()); }
    ~ReadableRows() override { QApplication::setPalette(saved_); }

    // The first row's label area of a list of wide letters over `picture`, as painted.
    template <class View>
    std::pair<QImage, QRect> paintedRow(View& view) {
        view.setHeaderLabels({QStringLiteral("Filename")});
        view.setColumnWidth(0, 300);
        view.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("WWWWWWWWWWWWWWWW")}));
        view.resize(400, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.viewport()->grab().toImage();
        return {image, view.visualItemRect(view.topLevelItem(0)).adjusted(0, 1, -80, -1)};
    }

    testsupport::TempDir folder;

private:
    QPalette saved_;
};

}  // namespace

TEST_F(ReadableRows, DarkTextOverTheLightDefaultPictureInADarkPalette) {
    CListCtrlImg list;
    ASSERT_TRUE(list.SetBkImage(skins::IDB_DEFAULT));
    const auto [image, row] = paintedRow(list);
    EXPECT_GT(pixelsBeyond(image, row, false, 0.35), 20) << "no dark text pixels over the light picture";

    CTreeCtrlImg tree;
    ASSERT_TRUE(tree.SetBkImage(skins::IDB_DEFAULT));
    const auto [treeImage, treeRow] = paintedRow(tree);
    EXPECT_GT(pixelsBeyond(treeImage, treeRow, false, 0.35), 20) << "no dark text pixels in the tree";
}

TEST_F(ReadableRows, LightTextOverADarkPicture) {
    QImage dark(48, 48, QImage::Format_RGB32);
    dark.fill(QColor(20, 20, 40));
    const QString path = QString::fromStdString(folder.file("night.bmp"));
    ASSERT_TRUE(dark.save(path, "BMP"));
    QApplication::setPalette(QPalette());  // a light palette: dark text of its own
    CListCtrlImg list;
    ASSERT_TRUE(list.SetBkImage(path));
    const auto [image, row] = paintedRow(list);
    EXPECT_GT(pixelsBeyond(image, row, true, 0.65), 20) << "no light text pixels over the dark picture";
}
