#pragma once

// A radio group is a group box whose radio buttons are its items, in the order of the form.
// Index -1 (or any index outside the items) shows no item chosen.

#include <QList>

class QGroupBox;
class QRadioButton;

namespace orvantis::app {

// The group's own radio buttons (its direct children), in the order of the form.
QList<QRadioButton*> RadioGroupItems(const QGroupBox* group);
int RadioGroupIndex(const QGroupBox* group);
void SetRadioGroupIndex(QGroupBox* group, int index);

} // namespace orvantis::app
