#pragma once

// Where the program keeps its own files: "Orvantis.ini", "Artists.txt" and "IgnoreStrings.txt".
// They live beside the program file when its folder is writable (a portable copy); otherwise in
// the user's configuration folder, $XDG_CONFIG_HOME/Orvantis or ~/.config/Orvantis.

#include <filesystem>
#include <string>
#include <string_view>

namespace orvantis::settings {

struct ProgramFiles
{
    std::filesystem::path ProgramFolder; // the folder of the program file
    std::filesystem::path FilesFolder;   // where the three files are read and written

    std::filesystem::path SettingsFile() const;   // "Orvantis.ini"
    std::filesystem::path SearchListFile() const; // "Artists.txt"
    std::filesystem::path IgnoreListFile() const; // "IgnoreStrings.txt"
    // ProgramFolder as Windows-1251 text without a trailing separator: the default of the path
    // settings.
    std::string ProgramFolderText() const;
};

// The file name of the desktop program, "orvantis".
inline constexpr std::string_view DesktopProgramName = "orvantis";

// Chooses the files' folder for a program in programFolder. xdgConfigHome and home are the
// values of XDG_CONFIG_HOME and HOME (empty when unset; a relative XDG_CONFIG_HOME is ignored).
// If neither variable helps, the program folder is used all the same (reads work, writes then
// fail with a message). Creates nothing.
ProgramFiles FindProgramFiles(const std::filesystem::path& programFolder, std::string_view xdgConfigHome,
                              std::string_view home);
// FindProgramFiles, and the configuration folder is created when it is chosen: the desktop
// program's start-up.
ProgramFiles LocateProgramFiles(const std::filesystem::path& programFolder, std::string_view xdgConfigHome,
                                std::string_view home);
// The same with the variables of this process.
ProgramFiles LocateProgramFiles(const std::filesystem::path& programFolder);

// The files the desktop program uses on this machine, seen from a companion program (the
// command line) in companionFolder: when the desktop program sits in the same folder, its own
// look-up (FindProgramFiles); otherwise the configuration folder, where an installed desktop
// program keeps them, with companionFolder as the program folder. Creates nothing.
ProgramFiles FindDesktopProgramFiles(const std::filesystem::path& companionFolder, std::string_view xdgConfigHome,
                                     std::string_view home);
ProgramFiles FindDesktopProgramFiles(const std::filesystem::path& companionFolder);

// True when files can be created in the folder.
bool IsWritableFolder(const std::filesystem::path& folder);

// Deletes "Tmp_SlaveGrid.csv" and "Tmp_RezultGrid.csv" from the files' folder if they exist;
// failures are ignored (the program never creates them).
void DeleteTemporaryFiles(const ProgramFiles& files);

// A Windows-1251 path text (as in the settings) as a file-system path, and back ('?' for what the
// code page cannot hold).
std::filesystem::path PathFromText(std::string_view cp1251);
std::string TextFromPath(const std::filesystem::path& path);

} // namespace orvantis::settings
