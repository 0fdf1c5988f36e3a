#pragma once

// Small catalogues, a recording observer and result digests for the search tests.

#include "core/catalog/CatalogTable.h"
#include "core/search/Search.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orvantis::testing {

// A catalogue as the readers leave it: row 0 numbered "1", "2", ..., column 0 the row numbers,
// then the given rows (UTF-8 in the test source, Windows-1251 in the table).
inline std::shared_ptr<const catalog::CatalogTable> MakeCatalog(const std::vector<std::vector<std::string>>& rows)
{
    auto table = std::make_shared<catalog::CatalogTable>();
    std::size_t columns = 1;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    table->SetColCount(static_cast<int>(columns) + 1);
    table->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table->SetCell(static_cast<int>(c) + 1, static_cast<int>(r) + 1, text::Utf8ToCp1251(rows[r][c]));
    catalog::NumberHeaderAndRows(*table);
    return table;
}

inline search::SideSnapshot Side(std::shared_ptr<const catalog::CatalogTable> table, int artist = 1, int album = 2,
                                 int bitrate = 3,
                                 matching::CatalogStructure structure = matching::CatalogStructure::ArtistAlbum)
{
    search::SideSnapshot side;
    side.Table = std::move(table);
    side.Path = "catalog.csv";
    side.ArtistColumn = artist;
    side.AlbumColumn = album;
    side.BitrateColumn = bitrate;
    side.Structure = structure;
    return side;
}

// A clock that reads `start` first and `end` on every later call.
inline search::TickSource FixedClock(std::int64_t start, std::int64_t end)
{
    auto calls = std::make_shared<int>(0);
    return [calls, start, end]() { return (*calls)++ == 0 ? start : end; };
}

// Records every report; asks to stop from the cancelAt-th poll on (0 = never), or from the first
// poll at which CancelWhen(last report) holds. Once asked, it keeps asking.
class RecordingObserver final : public search::RunObserver
{
  public:
    explicit RecordingObserver(int cancelAt = 0) : m_cancelAt(cancelAt) {}
    void Report(const search::RunProgress& progress) override { Reports.push_back(progress); }
    bool CancelRequested() override
    {
        ++Polls;
        if (!m_cancelled)
            m_cancelled = (m_cancelAt > 0 && Polls >= m_cancelAt) ||
                          (CancelWhen && !Reports.empty() && CancelWhen(Reports.back()));
        return m_cancelled;
    }

    std::vector<search::RunProgress> Reports;
    int Polls = 0;
    std::function<bool(const search::RunProgress&)> CancelWhen;

  private:
    int m_cancelAt = 0;
    bool m_cancelled = false;
};

// One result row as the tests compare it: the source row number (column 0) and the reason (last column).
struct ResultRow
{
    std::string Row;
    std::string Reason;
    friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

inline std::vector<ResultRow> RowsOf(const catalog::CatalogTable& result)
{
    std::vector<ResultRow> rows;
    for (int r = 1; r < result.RowCount(); ++r)
        rows.push_back({std::string(result.Cell(0, r)), text::Cp1251ToUtf8(result.Cell(result.ColCount() - 1, r))});
    return rows;
}

inline std::string Utf8(std::string_view cp1251)
{
    return text::Cp1251ToUtf8(cp1251);
}

} // namespace orvantis::testing

namespace orvantis::search {
inline void PrintTo(const RunStatus& status, std::ostream* os)
{
    static const char* const names[] = {"Completed", "NothingFound", "Cancelled", "NotRun"};
    *os << names[static_cast<int>(status)];
}
} // namespace orvantis::search

namespace orvantis::testing {
inline void PrintTo(const ResultRow& row, std::ostream* os)
{
    *os << "{row " << row.Row << ", \"" << row.Reason << "\"}";
}
} // namespace orvantis::testing
