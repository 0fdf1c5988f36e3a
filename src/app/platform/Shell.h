#pragma once

// The desktop's associated applications: open a file or a folder the way the file manager would.
// The program does not wait for the application.

#include <QString>

namespace orvantis::app {

// Returns false when the desktop reports that it could not hand the file over.
bool OpenWithAssociatedApplication(const QString& path);

} // namespace orvantis::app
