#include "core/formats/csv/CsvWriter.h"

#include "core/io/FileReplace.h"

#include <algorithm>

namespace orvantis::catalog {

namespace {

// Spreadsheet programs run a cell that begins with one of these as a formula.
bool StartsLikeFormula(std::string_view text) noexcept
{
    return !text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == '=' || text[0] == '@');
}

void AppendCsvField(std::string& out, std::string_view text, char separator)
{
    // A line break inside a cell is quoted too: bare, it would split the row in two for every
    // program that reads the file back.
    const bool quoted = text.empty() || text.find(separator) != std::string_view::npos ||
                        text.find_first_of("\"\r\n") != std::string_view::npos;
    if (quoted)
        out += '"';
    if (StartsLikeFormula(text))
        out += ' ';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    if (quoted)
        out += '"';
}

} // namespace

char CsvSeparatorFor(const text::RegionalFormats& formats) noexcept
{
    return formats.DecimalSeparator == ',' ? ';' : ',';
}

namespace {

// Every row has every column, so a result of many short rows and one wide one is far larger than
// the table it comes from: the text goes out a piece at a time.
bool EmitResultCsv(const CatalogTable& table, char separator, const io::ContentSink& sink)
{
    constexpr std::size_t Piece = std::size_t{1} << 20;
    std::string bytes; // grows to a piece once, and only for a result that big
    for (int r = 1; r < table.RowCount(); ++r) {
        for (int c = 1; c < table.ColCount(); ++c) {
            if (c > 1)
                bytes += separator;
            AppendCsvField(bytes, table.Cell(c, r), separator);
            if (bytes.size() >= Piece) {
                if (!sink(bytes))
                    return false;
                bytes.clear();
            }
        }
        bytes += "\r\n";
    }
    return sink(bytes);
}

} // namespace

std::string ResultCsvText(const CatalogTable& table, char separator)
{
    std::string text;
    EmitResultCsv(table, separator, [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    return text;
}

std::uintmax_t ResultCsvSizeAtLeast(const CatalogTable& table) noexcept
{
    // A line holds its separators and CR LF, a byte for every cell up to the row's last text and
    // two ("") for every empty one after it: the empty ones of a wide result are most of it.
    const auto cells = static_cast<std::uintmax_t>(std::max(table.ColCount() - 1, 0));
    if (cells == 0)
        return static_cast<std::uintmax_t>(std::max(table.RowCount() - 1, 0)) * 2;
    std::uintmax_t total = 0;
    for (int r = 1; r < table.RowCount(); ++r) {
        const auto texts = static_cast<std::uintmax_t>(std::clamp(table.LastTextColumn(r), 0, static_cast<int>(cells)));
        total += 3 * cells - texts + 1;
    }
    return total;
}

Result<Done> WriteResultCsv(const CatalogTable& table, const std::filesystem::path& path, char separator)
{
    // A few short rows and one very wide one make a result far larger than its catalogues: one
    // that cannot fit is refused before it fills the disk.
    return io::ReplaceFileContents(
        path, [&table, separator](const io::ContentSink& sink) { return EmitResultCsv(table, separator, sink); },
        ResultCsvSizeAtLeast(table));
}

} // namespace orvantis::catalog
