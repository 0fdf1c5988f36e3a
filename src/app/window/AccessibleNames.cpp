#include "window/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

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
}

} // namespace orvantis::app
