#include "Commands.h"

namespace orvantis::cli {

void AddDumpCommand(CLI::App& app, int& status)
{
    (void)app;
    (void)status;
}

} // namespace orvantis::cli
