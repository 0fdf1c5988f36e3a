#include "core/catalog/RowSorting.h"

#include "core/text/Collation.h"
#include "core/text/RegionalText.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>

namespace orvantis::catalog {

namespace {

// A cell of a sort column, read once before sorting.
struct SortCell
{
    enum Kind : std::uint8_t
    {
        Number,
        Word,
        Empty,
    };
    Kind Of = Empty;
    double Value = 0;
    std::string_view Text;
};

SortCell ReadSortCell(std::string_view text, char decimalSeparator)
{
    if (text.empty())
        return {};
    if (const std::optional<double> number = text::ParseRegionalFloat(text, decimalSeparator))
        return {SortCell::Number, *number, text};
    return {SortCell::Word, 0, text};
}

// Ascending comparison of two non-empty cells.
int CompareRead(const SortCell& a, const SortCell& b) noexcept
{
    if (a.Of != b.Of)
        return a.Of == SortCell::Number ? -1 : 1;
    if (a.Of == SortCell::Number)
        return a.Value < b.Value ? -1 : (b.Value < a.Value ? 1 : 0);
    return text::CompareAlphabetically(a.Text, b.Text);
}

} // namespace

int CompareSortCells(std::string_view a, std::string_view b, char decimalSeparator) noexcept
{
    return CompareRead(ReadSortCell(a, decimalSeparator), ReadSortCell(b, decimalSeparator));
}

std::vector<int> SortedRows(const CatalogTable& table, std::span<const SortKey> keys, std::span<const int> rank,
                            char decimalSeparator)
{
    const int dataRows = std::max(0, table.RowCount() - 1);
    std::vector<std::vector<SortCell>> columns;
    columns.reserve(keys.size());
    for (const SortKey& key : keys) {
        std::vector<SortCell>& cells = columns.emplace_back(static_cast<std::size_t>(dataRows));
        for (int row = 1; row <= dataRows; ++row)
            cells[static_cast<std::size_t>(row - 1)] = ReadSortCell(table.Cell(key.Column, row), decimalSeparator);
    }
    std::vector<int> order(static_cast<std::size_t>(dataRows));
    std::iota(order.begin(), order.end(), 1);
    const auto before = [&](int x, int y) {
        const auto ix = static_cast<std::size_t>(x - 1);
        const auto iy = static_cast<std::size_t>(y - 1);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const SortCell& a = columns[k][ix];
            const SortCell& b = columns[k][iy];
            if (a.Of == SortCell::Empty || b.Of == SortCell::Empty) {
                if (a.Of != b.Of)
                    return b.Of == SortCell::Empty; // empty cells last in either direction
                continue;
            }
            const int c = CompareRead(a, b);
            if (c != 0)
                return keys[k].Descending ? c > 0 : c < 0;
        }
        return rank[ix] < rank[iy];
    };
    // The ranks are distinct, so the order is total and a plain sort is stable enough.
    std::sort(order.begin(), order.end(), before);
    return order;
}

void RowSorting::Reset(int dataRows)
{
    m_keys.clear();
    m_rank.resize(static_cast<std::size_t>(std::max(0, dataRows)));
    std::iota(m_rank.begin(), m_rank.end(), 0);
}

std::vector<int> RowSorting::Click(const CatalogTable& table, int column, bool add, char decimalSeparator)
{
    const int dataRows = std::max(0, table.RowCount() - 1);
    if (m_rank.size() != static_cast<std::size_t>(dataRows))
        Reset(dataRows); // the table was replaced behind our back: its order is the unsorted one
    if (column < 1 || column >= table.ColCount() || dataRows < 2)
        return {};

    const auto found =
        std::find_if(m_keys.begin(), m_keys.end(), [column](const SortKey& key) { return key.Column == column; });
    if (add) {
        if (found == m_keys.end())
            m_keys.push_back({column, false});
        else if (!found->Descending)
            found->Descending = true;
        else
            m_keys.erase(found);
    } else if (m_keys.size() == 1 && found != m_keys.end()) {
        if (!found->Descending)
            found->Descending = true;
        else
            m_keys.clear();
    } else {
        m_keys = {{column, false}};
    }

    std::vector<int> order = SortedRows(table, m_keys, m_rank, decimalSeparator);
    std::vector<int> rank(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        rank[i] = m_rank[static_cast<std::size_t>(order[i] - 1)];
    m_rank = std::move(rank);
    return order;
}

void RowSorting::RowsRemoved(std::span<const int> removedRows)
{
    std::size_t next = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_rank.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        while (next < removedRows.size() && removedRows[next] < row)
            ++next;
        if (next < removedRows.size() && removedRows[next] == row)
            continue;
        m_rank[kept++] = m_rank[i];
    }
    m_rank.resize(kept);
}

void RowSorting::ColumnsRemoved(std::span<const int> removedColumns)
{
    std::vector<SortKey> kept;
    for (SortKey key : m_keys) {
        if (std::find(removedColumns.begin(), removedColumns.end(), key.Column) != removedColumns.end())
            continue;
        key.Column -= static_cast<int>(
            std::count_if(removedColumns.begin(), removedColumns.end(), [&](int c) { return c < key.Column; }));
        kept.push_back(key);
    }
    m_keys = std::move(kept);
}

} // namespace orvantis::catalog
