#pragma once

// The desktop's associated applications: open a file or a folder the way the file manager would.
// The program does not wait for the application.

#include <QString>
#include <QStringList>

namespace orvantis::app {

// Returns false when the desktop reports that it could not hand the file over.
bool OpenWithAssociatedApplication(const QString& path);
// What to tell the user when a file, folder or address (as shown) could not be handed over: most
// often the desktop has no launcher at all.
QString NoLauncherText(const QString& what);

// The calculators of the common desktops, in the order they are tried.
QStringList CalculatorPrograms();
// Starts the first calculator found on the program path, detached; false when none is installed.
bool StartDesktopCalculator();

} // namespace orvantis::app
