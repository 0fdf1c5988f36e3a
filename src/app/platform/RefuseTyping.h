#pragma once

class QComboBox;

namespace orvantis::app {

// The selector then changes only by mouse or arrow keys: typed characters are discarded instead
// of jumping to the entry that begins with them.
void RefuseTyping(QComboBox* combo);

} // namespace orvantis::app
