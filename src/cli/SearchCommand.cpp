#include "Commands.h"

namespace orvantis::cli {

void AddSearchCommand(CLI::App& app, int& status)
{
    (void)app;
    (void)status;
}

} // namespace orvantis::cli
