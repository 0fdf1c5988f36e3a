#include "settings/RadioGroup.h"

#include <QGroupBox>
#include <QList>
#include <QRadioButton>

namespace orvantis::app {

QList<QRadioButton*> RadioGroupItems(const QGroupBox* group)
{
    QList<QRadioButton*> items;
    for (QObject* child : group->children())
        if (auto* item = qobject_cast<QRadioButton*>(child))
            items.append(item);
    return items;
}

int RadioGroupIndex(const QGroupBox* group)
{
    const QList<QRadioButton*> items = RadioGroupItems(group);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void SetRadioGroupIndex(QGroupBox* group, int index)
{
    const QList<QRadioButton*> items = RadioGroupItems(group);
    if (index >= 0 && index < items.size()) {
        items[index]->setChecked(true);
        return;
    }
    // Exclusive buttons cannot all be unchecked while exclusive.
    for (QRadioButton* item : items) {
        item->setAutoExclusive(false);
        item->setChecked(false);
        item->setAutoExclusive(true);
    }
}

} // namespace orvantis::app
