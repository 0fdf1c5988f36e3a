#pragma once

// The subcommands of orvantis-cli. Each file adds one or more subcommands to the app; the
// callback stores the exit status in `status`.
// Exit statuses: 0 done, 1 bad arguments, 2 unreadable input, 3 operation did not run.

#include <CLI/CLI.hpp>

namespace orvantis::cli {

void AddMatchingCommands(CLI::App& app, int& status); // normalize, similarity, detect-columns
void AddDumpCommand(CLI::App& app, int& status);      // dump
void AddSearchCommand(CLI::App& app, int& status);    // search

} // namespace orvantis::cli
