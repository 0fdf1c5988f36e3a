// The .csv reader on arbitrary bytes: the first byte picks the default separator and whether
// the separator is detected, the rest is the file. The table must have its header row,
// never more rows than lines, no cell longer than twice the file, and memory in proportion to the
// file. The separator detection must answer one of its candidates or the default.

#include "FuzzExpect.h"
#include "core/formats/csv/CsvReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace catalog = orvantis::catalog;
    if (size == 0)
        return 0;
    const char defaultSeparator = catalog::SeparatorCandidates[data[0] % catalog::SeparatorCandidates.size()];
    const bool detect = (data[0] & 0x80u) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const catalog::CatalogTable table = catalog::ParseCsvCatalog(bytes, defaultSeparator, detect);
    Expect(table.RowCount() >= 1 && table.ColCount() >= 1); // an empty file leaves the header row only
    // Line breaks: LF, CR, vertical tab; at most one row per break plus the last line.
    const auto breaks = static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == '\n' || c == '\r' || c == '\v'; }));
    Expect(static_cast<std::size_t>(table.RowCount()) <= breaks + 2);
    Expect(static_cast<std::size_t>(table.ColCount()) <= bytes.size() + 2);
    const int columns = std::min(table.ColCount(), 64);
    for (int r = 1; r < table.RowCount(); ++r)
        for (int c = 1; c < columns; ++c)
            Expect(table.Cell(c, r).size() <= 2 * bytes.size()); // a vertical tab becomes CR LF
    Expect(table.MemoryUsage() <= 4 * bytes.size() + (std::size_t{1} << 20));

    const std::size_t firstEnd = std::min(bytes.find('\n'), bytes.size());
    const std::string_view line1 = bytes.substr(0, firstEnd);
    const std::string_view line2 = firstEnd < bytes.size() ? bytes.substr(firstEnd + 1) : std::string_view{};
    const char chosen = catalog::DetectSeparator(line1, line2.substr(0, line2.find('\n')), defaultSeparator);
    Expect(chosen == defaultSeparator || catalog::SeparatorCandidates.find(chosen) != std::string_view::npos);
    Expect(catalog::Unquote(bytes).size() <= bytes.size());
    return 0;
}
