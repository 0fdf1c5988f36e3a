/*
 * Helpers on catalogue tables used when building results: copying a row with its comments, finding
 * a column by its header, and formatting elapsed time and numbers.
 */
#include "core/search/ResultTable.h"

#include "core/search/Search.h"

#include <charconv>
#include <string>

namespace orvantis::search {

void CopyGridRow(const catalog::CatalogTable& source, int sourceRow, int targetRow, catalog::CatalogTable& target)
{
    // One step for the whole row: a row of many cells costs its length once.
    target.SetRowFrom(targetRow, source, sourceRow);
    // A table without comments skips the per-cell scan entirely.
    if (source.CommentCount() == 0)
        return;
    // A comment in column 0 is never copied.
    for (int c = 1; c < source.ColCount(); ++c)
        if (source.HasComment(c, sourceRow))
            target.SetComment(c, targetRow, source.Comment(c, sourceRow));
}

int FindColumnByHeader(const catalog::CatalogTable& table, std::string_view header)
{
    // Column 0 is not searched.
    for (int c = 1; c < table.ColCount(); ++c)
        if (table.Cell(c, 0) == header)
            return c;
    return -1;
}

std::string FormatElapsed(std::int64_t milliseconds)
{
    // For example, 125432 ms gives 2 minutes, 5 seconds and a rest of 432, formatted as "2:05
    // [432]".
    const std::int64_t minutes = milliseconds / 60000;
    const std::int64_t seconds = (milliseconds - minutes * 60000) / 1000;
    const std::int64_t rest = milliseconds - minutes * 60000 - seconds * 1000;
    return std::to_string(minutes) + (seconds > 9 ? ":" : ":0") + std::to_string(seconds) + " [" +
           std::to_string(rest) + "]";
}

std::string DecimalText(long long value)
{
    // 24 chars hold any 64-bit long long: at most 19 digits and a sign.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    // If the conversion fails, the text is empty.
    return std::string(digits, ec == std::errc() ? end : digits);
}

} // namespace orvantis::search
