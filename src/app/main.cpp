#include "core/io/FileReplace.h"
#include "platform/Translations.h"
#include "window/TMainForm.h"

#include <QApplication>
#include <QScreen>

// orvantis [MASTER [SLAVE]]: catalogue files to open at once, as file managers and scripts pass them.
int main(int argc, char** argv)
{
    orvantis::io::RemoveTemporaryFilesOnSignals(); // a session ending during a save leaves no stray file
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantis"));
    orvantis::app::InstallRussianQtTexts(app);
    TMainForm window;
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    window.OpenFiles(QApplication::arguments().mid(1));
    return QApplication::exec();
}
