#include "core/io/FileReplace.h"
#include "platform/Translations.h"
#include "window/TMainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

// orvantis [MASTER [SLAVE]]: catalogue files to open at once, as file managers and scripts pass them.
int main(int argc, char** argv)
{
    orvantis::io::RemoveTemporaryFilesOnSignals(); // a session ending during a save leaves no stray file
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantis"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANTIS_VERSION));
    orvantis::app::InstallRussianQtTexts(app);
    // --help and --version answer and end without opening the window (scripts, package checks).
    QCommandLineParser arguments;
    arguments.setApplicationDescription(QStringLiteral("Сравнивает два музыкальных каталога (.xls, .xlsx, .csv)."));
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addPositionalArgument(QStringLiteral("MASTER"), QStringLiteral("каталог, открываемый как Master"),
                                    QStringLiteral("[MASTER"));
    arguments.addPositionalArgument(QStringLiteral("SLAVE"), QStringLiteral("каталог, открываемый как Slave"),
                                    QStringLiteral("[SLAVE]]"));
    arguments.process(app);
    TMainForm window;
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    window.OpenFiles(arguments.positionalArguments());
    return QApplication::exec();
}
