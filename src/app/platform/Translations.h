#pragma once

// Qt's own texts (standard buttons, file dialogs) in Russian, as the rest of the program speaks.

class QCoreApplication;

namespace orvantis::app {

// Installs Qt's Russian translations (qtbase_ru from Qt's translations folder) into the
// application; false when they are not installed (Qt's texts then stay English).
bool InstallRussianQtTexts(QCoreApplication& application);

} // namespace orvantis::app
