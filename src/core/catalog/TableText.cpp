#include "core/catalog/TableText.h"

#include "core/text/Cp1251.h"

#include <cstdint>

namespace orvantis::catalog {

std::string BlockText(const CatalogTable& table, std::span<const int> rows, std::span<const int> cols,
                      BlockTextStyle style)
{
    std::size_t size = 0;
    VisitBlockText(table, rows, cols, style, [&size](std::string_view piece) { size += piece.size(); });
    std::string out;
    out.reserve(size);
    VisitBlockText(table, rows, cols, style, [&out](std::string_view piece) { out += piece; });
    return out;
}

bool CellMatches(std::string_view text, const FindRequest& request) noexcept
{
    if (request.Needle.empty())
        return false;
    if (request.MatchCase)
        return text.find(request.Needle) != std::string_view::npos;
    return text::ContainsIgnoreCase(text, request.Needle);
}

std::optional<CellPosition> FindCell(const CatalogTable& table, const FindRequest& request, CellPosition start)
{
    const std::int64_t cols = table.ColCount() - 1;
    const std::int64_t rows = table.RowCount() - 1;
    if (request.Needle.empty() || cols < 1 || rows < 1)
        return std::nullopt;
    const std::int64_t total = cols * rows;
    // A start outside the data cells counts as just before the first cell (forward) or just after
    // the last one (backward), so that every cell is visited once.
    std::int64_t origin = 0;
    bool inside = start.Col >= 1 && start.Col <= cols && start.Row >= 1 && start.Row <= rows;
    if (inside)
        origin = (start.Row - 1) * cols + (start.Col - 1);
    else
        origin = request.Forward ? total - 1 : 0;
    const std::int64_t first = request.IncludeStart && inside ? 0 : 1;
    const std::int64_t last = request.IncludeStart && inside ? total - 1 : total;
    for (std::int64_t k = first; k <= last; ++k) {
        const std::int64_t step = request.Forward ? k : -k;
        const std::int64_t at = ((origin + step) % total + total) % total;
        const auto col = static_cast<int>(at % cols) + 1;
        const auto row = static_cast<int>(at / cols) + 1;
        if (CellMatches(table.Cell(col, row), request))
            return CellPosition{col, row};
    }
    return std::nullopt;
}

} // namespace orvantis::catalog
