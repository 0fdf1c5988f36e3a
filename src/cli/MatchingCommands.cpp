#include "Commands.h"

namespace orvantis::cli {

void AddMatchingCommands(CLI::App& app, int& status)
{
    (void)app;
    (void)status;
}

} // namespace orvantis::cli
