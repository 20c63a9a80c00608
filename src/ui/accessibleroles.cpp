// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibleroles.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace rondelix {
namespace {

// Gives a widget an accessible role other than its class's. PresentAs stores the role on the
// widget as a dynamic property under this key; when Qt asks for the widget's interface, the
// factory reads the property back and builds a PresentedAccessible with it. For an object without
// the property the factory returns nullptr, which leaves it to Qt's other factories.
constexpr char kRoleProperty[] = "rondelixAccessibleRole";

class PresentedAccessible final : public QAccessibleWidget {
public:
    PresentedAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* PresentedInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new PresentedAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void PresentAs(QWidget* widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(PresentedInterface);
        return true;
    }();
    (void)installed;
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    // Qt caches one interface per object, so one made earlier would keep its old role. Dropping it
    // makes the next query run the factory, which finds the property set above.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget)) {
        if (made->role() != role)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

}  // namespace rondelix
