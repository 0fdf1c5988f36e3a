/*
 * Decides which folder holds the program's settings and list files. The program folder is used
 * when it is writable; otherwise the XDG configuration folder is used, or else ~/.config, each
 * with "Orvantis" appended. The Find functions only choose, while LocateProgramFiles also creates
 * the chosen configuration folder. Paths cross between Windows-1251 settings text and UTF-8
 * file-system paths through PathFromText and TextFromPath.
 */
#include "core/settings/ProgramFiles.h"

#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#if __has_include(<unistd.h>)
#include <unistd.h>
// The macro selects access() for the writability test; without unistd.h, a probe file is used.
#define ORVANTIS_HAVE_ACCESS 1
#else
#include <fstream>
#endif

namespace orvantis::settings {

namespace {

constexpr std::string_view ConfigFolderName = "Orvantis";

std::string Variable(const char* name)
{
    const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe): read once at start-up
    // An unset variable and an empty one both become the empty string.
    return value == nullptr ? std::string{} : std::string(value);
}

std::filesystem::path ConfigFolder(std::string_view xdgConfigHome, std::string_view home)
{
    const std::filesystem::path xdg(xdgConfigHome);
    // A relative XDG_CONFIG_HOME is ignored: "cfg" with HOME "/home/u" gives
    // /home/u/.config/Orvantis.
    if (!xdgConfigHome.empty() && xdg.is_absolute())
        return xdg / ConfigFolderName;
    if (!home.empty())
        return std::filesystem::path(home) / ".config" / ConfigFolderName;
    // An empty path tells callers that no configuration folder could be formed.
    return {};
}

} // namespace

std::filesystem::path ProgramFiles::SettingsFile() const
{
    return FilesFolder / PathFromText(texts::SettingsFileName);
}

std::filesystem::path ProgramFiles::SearchListFile() const
{
    return FilesFolder / PathFromText(texts::SearchListFileName);
}

std::filesystem::path ProgramFiles::IgnoreListFile() const
{
    return FilesFolder / PathFromText(texts::IgnoreListFileName);
}

std::string ProgramFiles::ProgramFolderText() const
{
    std::string folder = TextFromPath(ProgramFolder);
    // Trailing separators are removed, but a single character is kept, so "/" stays "/" and
    // "/opt/orv/" becomes "/opt/orv".
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

bool IsWritableFolder(const std::filesystem::path& folder)
{
    // The error_code overload makes a missing or unreadable folder return false instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return false;
#ifdef ORVANTIS_HAVE_ACCESS
    // Creating entries in a directory needs both write and search permission, hence W_OK together
    // with X_OK.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
#else
    const std::filesystem::path probe = folder / ".orvantis-write-probe";
    // The probe counts as writable only if the file opened; it is removed at once, and a failed
    // removal is ignored.
    const bool created = static_cast<bool>(std::ofstream(probe));
    std::filesystem::remove(probe, error);
    return created;
#endif
}

ProgramFiles FindProgramFiles(const std::filesystem::path& programFolder, std::string_view xdgConfigHome,
                              std::string_view home)
{
    // Both folders start as the program folder; a writable program folder is returned unchanged.
    ProgramFiles files{programFolder, programFolder};
    if (IsWritableFolder(programFolder))
        return files;
    // With no usable variables, FilesFolder stays the program folder.
    if (std::filesystem::path config = ConfigFolder(xdgConfigHome, home); !config.empty())
        files.FilesFolder = std::move(config);
    return files;
}

ProgramFiles LocateProgramFiles(const std::filesystem::path& programFolder, std::string_view xdgConfigHome,
                                std::string_view home)
{
    ProgramFiles files = FindProgramFiles(programFolder, xdgConfigHome, home);
    // The folder is created only when the configuration folder was chosen; creation errors are
    // ignored, so a failure shows up later when a file is written.
    if (files.FilesFolder != files.ProgramFolder) {
        std::error_code error;
        std::filesystem::create_directories(files.FilesFolder, error);
    }
    return files;
}

ProgramFiles LocateProgramFiles(const std::filesystem::path& programFolder)
{
    return LocateProgramFiles(programFolder, Variable("XDG_CONFIG_HOME"), Variable("HOME"));
}

ProgramFiles FindDesktopProgramFiles(const std::filesystem::path& companionFolder, std::string_view xdgConfigHome,
                                     std::string_view home)
{
    std::error_code error;
    // When the desktop program file sits beside the companion, the same writability rule applies;
    // otherwise companionFolder is not tested and only the configuration folder is chosen.
    if (!companionFolder.empty() && std::filesystem::is_regular_file(companionFolder / DesktopProgramName, error))
        return FindProgramFiles(companionFolder, xdgConfigHome, home);
    ProgramFiles files{companionFolder, companionFolder};
    if (std::filesystem::path config = ConfigFolder(xdgConfigHome, home); !config.empty())
        files.FilesFolder = std::move(config);
    return files;
}

ProgramFiles FindDesktopProgramFiles(const std::filesystem::path& companionFolder)
{
    return FindDesktopProgramFiles(companionFolder, Variable("XDG_CONFIG_HOME"), Variable("HOME"));
}

void DeleteTemporaryFiles(const ProgramFiles& files)
{
    std::error_code ignored;
    // A missing file is not an error; the error code is discarded.
    std::filesystem::remove(files.FilesFolder / PathFromText(texts::TempSlaveFileName), ignored);
    std::filesystem::remove(files.FilesFolder / PathFromText(texts::TempResultFileName), ignored);
}

std::filesystem::path PathFromText(std::string_view cp1251)
{
    return std::filesystem::path(text::Cp1251ToUtf8(cp1251));
}

std::string TextFromPath(const std::filesystem::path& path)
{
    // The path's native narrow string is converted from UTF-8 to Windows-1251.
    return text::Utf8ToCp1251(path.string());
}

} // namespace orvantis::settings
