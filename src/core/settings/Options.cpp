/*
 * Reads number fields and builds the first-run settings record.
 */
#include "core/settings/Options.h"

#include "core/settings/Settings.h"
#include "core/text/Cp1251.h"

namespace orvantis::settings {

int NumberFieldValue(const std::string& text, int fallback) noexcept
{
    // Blanks are trimmed before parsing, so " 90 " gives 90, while "9 0" or "abc" gives fallback.
    const std::optional<int> value = ParseInteger(text::TrimBlanks(text));
    return value ? *value : fallback;
}

Options DefaultOptions(std::string_view programFolder)
{
    Options options;
    // All four path settings start at the same folder text given by the caller.
    options.LastPathToSave = programFolder;
    options.LastPathMaster = programFolder;
    options.LastPathSlave = programFolder;
    options.MyCatPath = programFolder;
    options.RefineNumbers = true;
    options.RefineWordBounds = true;
    options.RefineWholeWords = true;
    options.RefineEntities = true;
    options.RefineAliases = true;
    options.RefineCredits = true;
    return options;
}

} // namespace orvantis::settings
