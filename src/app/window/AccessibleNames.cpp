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

// The text of a label whose buddy is the field.
QString BuddyCaption(const QWidget* root, const QWidget* field)
{
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->buddy() == field) {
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
    for (QWidget* widget : root->findChildren<QWidget*>()) {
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
        QString name = BuddyCaption(root, widget);
        if (name.isEmpty())
            name = widget->toolTip();
        if (!name.isEmpty())
            widget->setAccessibleName(name);
    }
}

} // namespace orvantis::app
