#include "platform/Translations.h"

#include "core/settings/ProgramFiles.h"
#include "core/settings/Settings.h"
#include "core/text/TextsEnglish.h"
#include "platform/FilePaths.h"
#include "platform/TextConvert.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <atomic>

namespace orvantis::app {

namespace {

// Written once before the first window, read by the GUI thread afterwards.
std::atomic<settings::Language> Current{settings::Language::Russian};

std::string Environment(const char* name)
{
    return qEnvironmentVariable(name).toStdString();
}

} // namespace

settings::Language InterfaceLanguage()
{
    return Current.load();
}

void SetInterfaceLanguage(settings::Language language)
{
    Current.store(language);
}

settings::Language ChooseInterfaceLanguage(const QString& programFolder)
{
    const settings::ProgramFiles files =
        settings::FindProgramFiles(ToFsPath(programFolder), Environment("XDG_CONFIG_HOME"), Environment("HOME"));
    const settings::Options options = settings::ReadSettings(files.SettingsFile(), files.ProgramFolderText());
    const settings::Language locale =
        settings::LocaleLanguage(Environment("LC_ALL"), Environment("LC_MESSAGES"), Environment("LANG"));
    return settings::InterfaceLanguageOf(options.InterfaceLanguage, locale);
}

bool InstallTranslations(QCoreApplication& application, settings::Language language)
{
    SetInterfaceLanguage(language);
    if (language == settings::Language::Russian)
        return InstallRussianQtTexts(application);
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral(":/i18n/orvantis_en.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool InstallRussianQtTexts(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString CoreText(std::string_view cp1251)
{
    if (InterfaceLanguage() == settings::Language::English)
        return QString::fromStdString(texts::EnglishMessage(cp1251));
    return ToQString(cp1251);
}

} // namespace orvantis::app
