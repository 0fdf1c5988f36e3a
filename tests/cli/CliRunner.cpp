/*
 * Builds one shell command per run and reads the program's standard output through popen. The
 * command puts the locale variables first, then any extra assignments, then XDG_CONFIG_HOME, and
 * single-quotes every argument. Standard input and standard error are redirected to files in a
 * scratch folder, and the error file is read after pclose.
 */
#include "CliRunner.h"

#include "support/TestSupport.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace orvantis::testing {

namespace {

// Wraps arg in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and an empty arg becomes ''.
std::string Quoted(const std::string& arg)
{
    std::string q = "'";
    for (const char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::string& input)
{
    const TempDir config;
    return RunCliAt(ORVANTIS_CLI, config.Path().string(), args, input);
}

CliRun RunCliWith(const std::string& environment, const std::vector<std::string>& args)
{
    const TempDir config;
    return RunCliAt(ORVANTIS_CLI, config.Path().string(), args, {}, environment);
}

CliRun RunCliAt(const std::string& program, const std::string& configHome, const std::vector<std::string>& args,
                const std::string& input, const std::string& extraEnvironment)
{
    const TempDir dir;
    const auto in = dir / "stdin";
    const auto err = dir / "stderr";
    WriteFileBytes(in, input);
    // Formats from "C", messages in Russian, whatever the machine's locale.
    std::string command = "LC_ALL= LANG=C LC_NUMERIC=C LC_TIME=C LC_MESSAGES=ru_RU.UTF-8 " + extraEnvironment +
                          " XDG_CONFIG_HOME=" + Quoted(configHome) + " " + Quoted(program);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    command += " <" + Quoted(in.string()) + " 2>" + Quoted(err.string());
    CliRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.Out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A run ended by a signal, like a failed popen above, leaves Status at -1.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = ReadFileBytes(err);
    return run;
}

} // namespace orvantis::testing
