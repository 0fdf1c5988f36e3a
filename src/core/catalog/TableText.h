#pragma once

// Text queries over a block of a table: the text of selected cells (clipboard, test page) and the
// search panel's find. Cells and texts are Windows-1251. Pure functions; thread-safe on a table
// nobody changes meanwhile.

#include "core/catalog/CatalogTable.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvantis::catalog {

enum class BlockTextStyle
{
    // Cells joined by TAB, every row ended by CR LF; a cell holding a line break is enclosed in
    // double quotes with its own quotes doubled, so spreadsheets paste it back into one cell.
    Clipboard,
    // Cells joined by TAB, rows joined by CR LF, texts as they are (one cell gives its text).
    Joined,
};

// The cells at the crossings of rows and cols (table indexes, in the given order).
std::string BlockText(const CatalogTable& table, std::span<const int> rows, std::span<const int> cols,
                      BlockTextStyle style);

// The same text handed out in pieces (cell texts, quotes, separators), in order, so that a caller
// can build it in another encoding without holding it twice. emit(std::string_view) is called
// for every piece; the pieces joined are BlockText's result.
template <typename Emit>
void VisitBlockText(const CatalogTable& table, std::span<const int> rows, std::span<const int> cols,
                    BlockTextStyle style, Emit&& emit)
{
    bool firstRow = true;
    for (const int row : rows) {
        if (style == BlockTextStyle::Joined && !firstRow)
            emit(std::string_view("\r\n"));
        firstRow = false;
        bool firstCell = true;
        for (const int col : cols) {
            if (!firstCell)
                emit(std::string_view("\t"));
            firstCell = false;
            const std::string_view cell = table.Cell(col, row);
            if (style == BlockTextStyle::Joined || cell.find_first_of("\r\n") == std::string_view::npos) {
                emit(cell);
                continue;
            }
            // Quoted, with its own quotes doubled.
            emit(std::string_view("\""));
            for (std::size_t from = 0;;) {
                const std::size_t quote = cell.find('"', from);
                if (quote == std::string_view::npos) {
                    emit(cell.substr(from));
                    break;
                }
                emit(cell.substr(from, quote + 1 - from));
                emit(std::string_view("\""));
                from = quote + 1;
            }
            emit(std::string_view("\""));
        }
        if (style == BlockTextStyle::Clipboard)
            emit(std::string_view("\r\n"));
    }
}

struct CellPosition
{
    int Col = 1;
    int Row = 1;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

struct FindRequest
{
    std::string_view Needle;   // Windows-1251; an empty needle finds nothing
    bool MatchCase = false;    // otherwise the Windows-1251 case tables
    bool Forward = true;       // row by row, left to right (backward: the reverse)
    bool IncludeStart = false; // the start cell itself is a candidate first (search while typing)
};

// The next data cell (column >= 1, row >= 1) after start whose text contains the needle, going
// round the table's end once; the start cell is looked at last (or first with IncludeStart).
// Nothing when no cell matches or the table holds no data cells.
std::optional<CellPosition> FindCell(const CatalogTable& table, const FindRequest& request, CellPosition start);

// True when text contains the needle by the request's case rule (for highlighting).
bool CellMatches(std::string_view text, const FindRequest& request) noexcept;

} // namespace orvantis::catalog
