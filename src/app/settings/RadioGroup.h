#pragma once

// A radio group is a group box whose radio buttons are its items, in the order of the form.
// Index -1 (or any index outside the items) shows no item chosen.

class QGroupBox;

namespace orvantis::app {

int RadioGroupIndex(const QGroupBox* group);
void SetRadioGroupIndex(QGroupBox* group, int index);

} // namespace orvantis::app
