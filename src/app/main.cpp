#include "AppTexts.h"
#include "core/io/FileReplace.h"
#include "platform/Translations.h"
#include "window/TMainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

// orvantis [MASTER [SLAVE]]: catalogue files to open at once, as file managers and scripts pass them.
int main(int argc, char** argv)
{
    namespace texts = orvantis::app::texts;
    orvantis::io::RemoveTemporaryFilesOnSignals(); // a session ending during a save leaves no stray file
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantis"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANTIS_VERSION));
    // Before any text is made: the command line's help already speaks the chosen language.
    orvantis::app::InstallTranslations(app,
                                       orvantis::app::ChooseInterfaceLanguage(QCoreApplication::applicationDirPath()));
    // --help and --version answer and end without opening the window (scripts, package checks).
    QCommandLineParser arguments;
    arguments.setApplicationDescription(texts::CommandLineDescription());
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addPositionalArgument(QStringLiteral("MASTER"), texts::CommandLineCatalogue(true),
                                    QStringLiteral("[MASTER"));
    arguments.addPositionalArgument(QStringLiteral("SLAVE"), texts::CommandLineCatalogue(false),
                                    QStringLiteral("[SLAVE]]"));
    arguments.process(app);
    TMainForm window;
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    window.OpenFiles(arguments.positionalArguments());
    return QApplication::exec();
}
