#include "window/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <utility>

namespace orvantis::app {

namespace {

bool IsInputField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QListWidget*>(widget) != nullptr;
}

// Every widget inside root, depth first in the order of creation.
void CollectWidgets(const QObject* root, QList<QWidget*>& widgets)
{
    for (QObject* child : root->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            widgets.append(widget);
        CollectWidgets(child, widgets);
    }
}

// The text of a label whose buddy is the field.
QString BuddyCaption(const QList<QWidget*>& widgets, const QWidget* field)
{
    for (const QWidget* widget : widgets)
        if (const auto* label = qobject_cast<const QLabel*>(widget); label != nullptr && label->buddy() == field) {
            QString caption = label->text().remove(QLatin1Char('&')).trimmed();
            if (caption.endsWith(QLatin1Char('>'))) // "СТРУКТУРА >": the arrow only points at the field
                caption.chop(1);
            return caption.trimmed();
        }
    return {};
}

// The table a control serves, from its own object name or its nearest ancestor's that names one
// ("btDelRowsMaster", "RezultRightPanel"); empty when none does.
QString SideOf(const QWidget* widget)
{
    static const std::pair<QLatin1String, QString> sides[] = {
        {QLatin1String("Master"), QStringLiteral("Master")},
        {QLatin1String("Slave"), QStringLiteral("Slave")},
        {QLatin1String("Rezult"), QCoreApplication::translate("AccessibleNames", "Результат")},
    };
    for (const QWidget* up = widget; up != nullptr; up = up->parentWidget())
        for (const auto& [key, side] : sides)
            if (up->objectName().contains(key))
                return side;
    return {};
}

// Twin controls (the same button beside each table, the column numbers of both sides) get their
// table's name in front, so that a screen reader says which one has the focus.
void NameTheSides(const QList<QWidget*>& widgets)
{
    QHash<QString, int> uses;
    for (const QWidget* widget : widgets)
        if (!widget->accessibleName().isEmpty())
            ++uses[widget->accessibleName()];
    for (QWidget* widget : widgets) {
        const QString name = widget->accessibleName();
        if (name.isEmpty() || uses.value(name) < 2)
            continue;
        const QString side = SideOf(widget);
        if (!side.isEmpty())
            widget->setAccessibleName(side + QStringLiteral(": ") + name);
    }
}

} // namespace

void NameControlsForAccessibility(QWidget* root)
{
    QList<QWidget*> widgets;
    CollectWidgets(root, widgets);
    for (QWidget* widget : widgets) {
        if (!widget->accessibleName().isEmpty())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->text().isEmpty() && !button->toolTip().isEmpty())
                button->setAccessibleName(button->toolTip());
            continue;
        }
        // A combo box's own line edit is named through the combo box.
        if (!IsInputField(widget) || qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr ||
            qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr)
            continue;
        QString name = BuddyCaption(widgets, widget);
        if (name.isEmpty())
            name = widget->toolTip();
        if (!name.isEmpty())
            widget->setAccessibleName(name);
    }
    NameTheSides(widgets);
}

} // namespace orvantis::app
