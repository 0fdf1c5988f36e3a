#pragma once

// Runs the built orvantis-cli (path in ORVANTIS_CLI) as a user would, with the "C" locale's regional
// defaults (the .csv separator, number formats) and Russian messages (LC_MESSAGES=ru_RU.UTF-8, no
// LC_ALL), the same on every machine, and with
// an empty configuration folder of its own, so that no settings of the machine's user take part.

#include <string>
#include <vector>

namespace orvantis::testing {

struct CliRun
{
    int Status = -1;
    std::string Out; // standard output
    std::string Err; // standard error
};

// The arguments are passed as they are (no shell expansion); `input` is standard input.
CliRun RunCli(const std::vector<std::string>& args, const std::string& input = {});

// The same with a program file of the caller's choosing and XDG_CONFIG_HOME set to configHome.
CliRun RunCliAt(const std::string& program, const std::string& configHome, const std::vector<std::string>& args,
                const std::string& input = {}, const std::string& extraEnvironment = {});

// RunCli with variables set after the defaults, e.g. "LC_ALL=C" or "LC_MESSAGES=en_GB.UTF-8".
CliRun RunCliWith(const std::string& environment, const std::vector<std::string>& args);

} // namespace orvantis::testing
