#pragma once

// F1 and the help button: the help page opened with the desktop's application for it.

#include <QObject>
#include <QString>

namespace orvantis::app {

class UserDialogs;

class HelpCommand final : public QObject
{
    Q_OBJECT
  public:
    // dataFolder: where the help is installed (may be empty).
    HelpCommand(UserDialogs& dialogs, QString programFolder, QString dataFolder, QObject* parent = nullptr);

    // The help file: help.html (help_en.html when the interface is English) in the program
    // folder, else in the data folder; the program folder's path when neither exists.
    QString File() const;
    // Opens the help file, or warns that it is missing (naming the file looked for).
    void Show();

  private:
    UserDialogs& m_dialogs;
    QString m_programFolder;
    QString m_dataFolder;
};

} // namespace orvantis::app
