#include "settings/RadioGroup.h"

#include <QGroupBox>
#include <QList>
#include <QRadioButton>

namespace orvantis::app {

namespace {

QList<QRadioButton*> ItemsOf(const QGroupBox* group)
{
    return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

int RadioGroupIndex(const QGroupBox* group)
{
    const QList<QRadioButton*> items = ItemsOf(group);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void SetRadioGroupIndex(QGroupBox* group, int index)
{
    const QList<QRadioButton*> items = ItemsOf(group);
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
