// orvantis-cli: the command-line twin of the desktop program (batch comparisons, and how
// benchmarks and outside checks drive the core).

#include "CliSupport.h"
#include "Commands.h"
#include "core/io/FileReplace.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    orvantis::io::RemoveTemporaryFilesOnSignals(); // Ctrl+C during a long write leaves no stray file
    CLI::App app{"Orvantis: compares music catalogues (.xls, .xlsx, .csv)", "orvantis-cli"};
    app.set_version_flag("--version", std::string("orvantis-cli ") + ORVANTIS_VERSION);
    app.require_subcommand(1);

    int status = orvantis::cli::ExitOk;
    orvantis::cli::AddMatchingCommands(app, status);
    orvantis::cli::AddDumpCommand(app, status);
    orvantis::cli::AddSearchCommand(app, status);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e); // prints the message and usage to standard error
        return orvantis::cli::ExitBadArguments;
    } catch (const std::exception& e) {
        std::cerr << "orvantis-cli: " << e.what() << '\n';
        return orvantis::cli::ExitUnreadable;
    }
    return status;
}
