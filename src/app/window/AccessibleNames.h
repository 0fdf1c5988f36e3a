#pragma once

// Names for screen readers (and for anything that reads the window through the accessibility
// bus): a button that shows only a picture is named by its hint, an input field by its hint or
// by the caption of the label that stands for it. Names already given are kept.

class QWidget;

namespace orvantis::app {

// Names every such control inside root that has no accessible name yet.
void NameControlsForAccessibility(QWidget* root);

} // namespace orvantis::app
