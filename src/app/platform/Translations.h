#pragma once

// The interface's language: Russian (the source texts, Qt's own dialogs through qtbase_ru) or
// English (the program's own translation, embedded; Qt's dialogs speak English by themselves).
// Chosen once at start-up, before the first window, from the stored choice and the locale.

#include "core/settings/InterfaceLanguage.h"

#include <QString>
#include <string_view>

class QCoreApplication;

namespace orvantis::app {

// The language of this process's interface; Russian until SetInterfaceLanguage.
settings::Language InterfaceLanguage();
// Sets it for CoreText and the help; the translators are InstallTranslations' part.
void SetInterfaceLanguage(settings::Language language);

// The language for a program in programFolder: the settings file it will use (the same look-up
// as the window's, creating nothing) and LC_ALL / LC_MESSAGES / LANG.
settings::Language ChooseInterfaceLanguage(const QString& programFolder);

// SetInterfaceLanguage, and the translators for it into the application: English, the program's
// own translation; Russian, Qt's own texts (false when either is not found).
bool InstallTranslations(QCoreApplication& application, settings::Language language);

// Installs Qt's Russian translations (qtbase_ru from Qt's translations folder) into the
// application; false when they are not installed (Qt's texts then stay English).
bool InstallRussianQtTexts(QCoreApplication& application);

// A text the core composed (Windows-1251), in the interface's language (TextsEnglish.h).
QString CoreText(std::string_view cp1251);

} // namespace orvantis::app
