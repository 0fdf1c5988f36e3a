#include "window/HelpCommand.h"

#include "AppTexts.h"
#include "RunCommand.h"
#include "platform/Translations.h"
#include "platform/UserDialogs.h"

#include <QDir>
#include <QFileInfo>

namespace orvantis::app {

HelpCommand::HelpCommand(UserDialogs& dialogs, QString programFolder, QString dataFolder, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_programFolder(std::move(programFolder)),
      m_dataFolder(std::move(dataFolder))
{
    setObjectName(QStringLiteral("Help"));
}

QString HelpCommand::File() const
{
    const QString name = InterfaceLanguage() == settings::Language::English ? QStringLiteral("/help_en.html")
                                                                            : QStringLiteral("/help.html");
    const QString own = m_programFolder + name;
    if (QFileInfo(own).isFile() || m_dataFolder.isEmpty())
        return own;
    const QString installed = m_dataFolder + name;
    return QFileInfo(installed).isFile() ? installed : own;
}

void HelpCommand::Show()
{
    RunCommand([&] {
        const QString path = File();
        if (QFileInfo(path).isFile())
            m_dialogs.OpenWithApplication(path);
        else
            m_dialogs.Message(texts::HelpNotFound(QDir::toNativeSeparators(path)), MessageKind::Warning);
    });
}

} // namespace orvantis::app
