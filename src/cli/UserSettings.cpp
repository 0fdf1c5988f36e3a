#include "UserSettings.h"

#include "CliSupport.h"
#include "core/settings/ProgramFiles.h"
#include "core/settings/Settings.h"
#include "core/settings/WordLists.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace orvantis::cli {

namespace {

// The folder of this program file; empty when the system does not say.
std::filesystem::path OwnFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

bool Exists(const std::filesystem::path& file)
{
    std::error_code ignored;
    return std::filesystem::exists(file, ignored);
}

// --verbose: "<what>: <source>" on standard error.
class FilesReport
{
  public:
    explicit FilesReport(bool on) : m_on(on) {}
    void Line(const char* what, const std::string& source) const
    {
        if (m_on)
            std::cerr << "orvantis-cli: " << what << ": " << source << '\n';
    }

  private:
    bool m_on;
};

} // namespace

void AddUserSettingsOptions(CLI::App& command, UserSettingsArgs& args)
{
    command.add_option("--settings", args.SettingsFile,
                       "settings file (Orvantis.ini); default: the one the desktop program uses");
    command.add_option("--ignore-list", args.IgnoreListFile,
                       "ignore list file (IgnoreStrings.txt); default: the one the desktop program uses");
    command.add_option("--search-list", args.SearchListFile,
                       "search list file (Artists.txt); default: the one the desktop program uses");
    command.add_flag("--no-user-settings", args.NoUserSettings,
                     "built-in settings and lists, as on a first start, in place of the desktop program's files");
    command.add_flag("--verbose", args.Verbose, "name the settings and list files used, on standard error");
}

std::optional<UserSettings> ReadUserSettings(const UserSettingsArgs& args)
{
    const settings::ProgramFiles files = settings::FindDesktopProgramFiles(OwnFolder());
    const std::string programFolder = files.ProgramFolderText();
    const FilesReport report(args.Verbose);
    const auto missing = [&](const char* defaults, const std::filesystem::path& file) {
        return std::string(defaults) +
               (args.NoUserSettings ? std::string(" (--no-user-settings)") : " (no " + file.string() + ")");
    };
    UserSettings loaded{settings::DefaultOptions(programFolder), false, {}, {}};

    if (!args.SettingsFile.empty()) {
        if (!ReadableFile(args.SettingsFile))
            return std::nullopt;
        loaded.Options = settings::ReadSettings(std::filesystem::path(args.SettingsFile), programFolder);
        loaded.FromSettingsFile = true;
        report.Line("settings", args.SettingsFile);
    } else if (!args.NoUserSettings && Exists(files.SettingsFile())) {
        loaded.Options = settings::ReadSettings(files.SettingsFile(), programFolder);
        loaded.FromSettingsFile = true;
        report.Line("settings", files.SettingsFile().string());
    } else {
        report.Line("settings", missing("built-in defaults", files.SettingsFile()));
    }

    if (!args.IgnoreListFile.empty()) {
        if (!ReadableFile(args.IgnoreListFile))
            return std::nullopt;
        loaded.IgnoreList = settings::LoadIgnoreListFile(std::filesystem::path(args.IgnoreListFile));
        report.Line("ignore list", args.IgnoreListFile);
    } else if (!args.NoUserSettings && Exists(files.IgnoreListFile())) {
        loaded.IgnoreList = settings::LoadIgnoreListFile(files.IgnoreListFile());
        report.Line("ignore list", files.IgnoreListFile().string());
    } else {
        loaded.IgnoreList = settings::DefaultIgnoreList(); // what a first start writes
        report.Line("ignore list", missing("built-in default list", files.IgnoreListFile()));
    }

    if (!args.SearchListFile.empty()) {
        if (!ReadableFile(args.SearchListFile))
            return std::nullopt;
        loaded.SearchList = settings::LoadSearchListFile(std::filesystem::path(args.SearchListFile));
        report.Line("search list", args.SearchListFile);
    } else if (!args.NoUserSettings && Exists(files.SearchListFile())) {
        loaded.SearchList = settings::LoadSearchListFile(files.SearchListFile());
        report.Line("search list", files.SearchListFile().string());
    } else {
        report.Line("search list", missing("empty", files.SearchListFile()));
    }
    return loaded;
}

std::filesystem::path DesktopFilesFolder()
{
    return settings::FindDesktopProgramFiles(OwnFolder()).FilesFolder;
}

} // namespace orvantis::cli
