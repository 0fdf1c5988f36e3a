#pragma once

// The settings and word lists of a search: the files the desktop program uses on this machine
// (found the way it finds them), files named on the command line, or the built-in defaults of a
// first start. The command line only reads them, never writes.

#include "core/settings/Options.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvantis::cli {

struct UserSettingsArgs
{
    std::string SettingsFile; // UTF-8; empty: the desktop program's file
    std::string IgnoreListFile;
    std::string SearchListFile;
    bool NoUserSettings = false; // the built-in defaults in place of the desktop program's files
    bool Verbose = false;        // name the files used on standard error
};

// --settings, --ignore-list, --search-list, --no-user-settings and --verbose.
void AddUserSettingsOptions(CLI::App& command, UserSettingsArgs& args);

struct UserSettings
{
    settings::Options Options;
    bool FromSettingsFile = false;       // false: the built-in defaults of a first start
    std::vector<std::string> IgnoreList; // Windows-1251, as the program loads them
    std::vector<std::string> SearchList;
};

// A file named on the command line wins over the desktop program's file of its kind; a settings
// file or list the program would start with as missing reads as a first start does (the default
// ignore list included). Nothing when a named file is not readable (the message is printed).
std::optional<UserSettings> ReadUserSettings(const UserSettingsArgs& args);

// The folder where the desktop program keeps its files on this machine (found, not created).
std::filesystem::path DesktopFilesFolder();

} // namespace orvantis::cli
