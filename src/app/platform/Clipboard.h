#pragma once

// The system clipboard, as plain text only.

#include <QString>

namespace orvantis::app {

// Puts text on the clipboard as plain text (no other formats). False when the clipboard stayed
// with another program (the desktop refused to hand it over); the text is then not there.
bool CopyTextToClipboard(const QString& text);

} // namespace orvantis::app
