#pragma once

// Helpers shared by the subcommands: text at the edge (UTF-8 out, Windows-1251 inside),
// regional formats from the environment, loading a catalogue as a side of the program does.

#include "core/Result.h"
#include "core/formats/CatalogFile.h"
#include "core/text/RegionalFormats.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvantis::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitBadArguments = 1;
inline constexpr int ExitUnreadable = 2;
inline constexpr int ExitNotRun = 3;

// A text of the core (Windows-1251) as UTF-8 in the language of the locale's messages (LC_ALL,
// LC_MESSAGES, LANG): Russian for ru_*, English for anything else, "C" included.
std::string MessageText(std::string_view cp1251Text);

// Prints a Windows-1251 text to standard error as UTF-8 in the locale's language, with a line end.
void PrintError(std::string_view cp1251Text);

// A file named on the command line (UTF-8) must be a regular file; prints the program's message
// when it is not.
bool ReadableFile(const std::string& file);

// Prints why a catalogue file (as named on the command line, UTF-8) could not be loaded; the
// line always names the file: "<file>: <message>" unless the message names it already.
void PrintLoadError(const std::string& file, const Error& error);

// Regional formats for a locale name such as "ru_RU" or "en_US.UTF-8"; when name is empty, from
// the environment (LC_ALL, then LC_NUMERIC / LC_TIME, then LANG). Unknown names: Russian formats
// for "ru*", US English otherwise ("C" and "POSIX" included).
text::RegionalFormats FormatsForLocale(const std::string& name);

} // namespace orvantis::cli
