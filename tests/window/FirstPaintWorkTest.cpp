// SPDX-License-Identifier: GPL-3.0-or-later
// What the window leaves out of its first paint must not change how it looks: the tool
// bar's extension arrow, asked for only when drawn, is the style's own; the file lists'
// headers, measured in their own font instead of a bold copy, are as tall as Qt's.

#include "desktop/WindowStyle.h"
#include "skins/CListCtrlImg.h"

#include <QApplication>
#include <QHeaderView>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The name of the style the application draws with (under the window's style, if installed).
QString baseStyleName() {
    if (const auto* windowStyle = dynamic_cast<const desktop::WindowStyle*>(QApplication::style()))
        return windowStyle->baseStyle()->name();
    return QApplication::style()->name();
}

// A base style that counts the standard icons asked of it.
class CountingStyle final : public QProxyStyle {
public:
    explicit CountingStyle(int& asked) : QProxyStyle(QStyleFactory::create(baseStyleName())), asked_(asked) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        ++asked_;
        return QProxyStyle::standardIcon(icon, option, widget);
    }

private:
    int& asked_;
};

QImage drawn(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

}  // namespace

TEST(WindowStyle, TheToolBarArrowIsAskedOfTheStyleOnlyWhenDrawnAndIsTheStylesOwn) {
    int asked = 0;
    desktop::WindowStyle style(new CountingStyle(asked));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(baseStyleName()));
    ASSERT_NE(plain, nullptr);
    for (const QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(arrow);
        asked = 0;
        const QIcon icon = style.standardIcon(arrow, nullptr, nullptr);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(drawn(icon), drawn(plain->standardIcon(arrow, nullptr, nullptr)));
        EXPECT_EQ(asked, 1);
        static_cast<void>(drawn(icon));
        EXPECT_EQ(asked, 1);  // asked once
    }
    // Every other icon is the base style's, asked at once.
    asked = 0;
    EXPECT_EQ(drawn(style.standardIcon(QStyle::SP_DirIcon, nullptr, nullptr)),
              drawn(plain->standardIcon(QStyle::SP_DirIcon, nullptr, nullptr)));
    EXPECT_EQ(asked, 1);
}

TEST(WindowStyle, InstalledOnceOverTheApplicationsStyle) {
    const QString name = baseStyleName();
    desktop::WindowStyle::install();
    QStyle* installed = QApplication::style();
    ASSERT_NE(dynamic_cast<desktop::WindowStyle*>(installed), nullptr);
    EXPECT_EQ(dynamic_cast<desktop::WindowStyle*>(installed)->baseStyle()->name(), name);
    desktop::WindowStyle::install();
    EXPECT_EQ(QApplication::style(), installed);
}

TEST(ListHeader, AsTallAsQtsHeaderAndWideEnoughForItsTitles) {
    const QStringList titles = {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                                QStringLiteral("Modified")};
    CListCtrlImg list;
    QTreeWidget plain;
    for (QTreeWidget* tree : {static_cast<QTreeWidget*>(&list), &plain}) {
        tree->setHeaderLabels(titles);
        tree->resize(400, 200);
        tree->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree));
    }
    EXPECT_EQ(list.header()->sizeHint().height(), plain.header()->sizeHint().height());
    EXPECT_EQ(list.header()->height(), plain.header()->height());
    const QFontMetrics metrics(list.header()->font());
    for (int section = 0; section < titles.size(); ++section) {
        SCOPED_TRACE(titles[section].toStdString());
        EXPECT_GT(list.header()->sectionSizeHint(section), metrics.horizontalAdvance(titles[section]));
    }
}
