// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QSplitterHandle>

namespace desktop {

namespace {

QAccessibleInterface* roleOf(const QString& className, QObject* object) {
    // The widget test makes the cast below valid; for any other object the null result leaves the
    // choice to Qt's other factories.
    if (className == QStringLiteral("QSplitterHandle") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
    return nullptr;
}

}  // namespace

void installAccessibleRoles() {
    // A function-local static is initialised once, so repeated calls skip the lambda.
    static const bool installed = [] {
        QAccessible::installFactory(roleOf);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace desktop
