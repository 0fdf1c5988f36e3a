// Writing the result table as an .xlsx workbook through libxlsxwriter (the only file that
// includes its headers). The cells, notes, fills, borders and widths follow the Excel 97 writer,
// so both files of one result look alike.

#include "core/formats/xlsx/XlsxWriter.h"

#include "core/formats/xls/WorkbookWriter.h"
#include "core/io/FileReplace.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <xlsxwriter.h>

namespace orvantis::catalog {

namespace {

struct WorkbookCloser
{
    void operator()(lxw_workbook* workbook) const noexcept { workbook_close(workbook); }
};

// One cell format per palette colour: solid fill, thin borders, left alignment.
class CellFormats
{
  public:
    explicit CellFormats(lxw_workbook* workbook) : m_workbook(workbook) {}

    lxw_format* For(Colour colour)
    {
        const int palette = NearestPaletteIndex(colour);
        const auto found = m_formats.find(palette);
        if (found != m_formats.end())
            return found->second;
        lxw_format* format = workbook_add_format(m_workbook);
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, static_cast<lxw_color_t>(Excel97Palette[static_cast<std::size_t>(palette - 8)]));
        format_set_border(format, LXW_BORDER_THIN);
        format_set_align(format, LXW_ALIGN_LEFT);
        m_formats.emplace(palette, format);
        return format;
    }

  private:
    lxw_workbook* m_workbook;
    std::map<int, lxw_format*> m_formats;
};

bool IsHexDigit(char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A text as the format stores it: a NUL (the library's C strings would end at it) as "_x0000_",
// and a literal "_xHHHH_" with its underscore escaped as "_x005F_", so that it reads back as
// written rather than as the character HHHH.
std::string StoredText(std::string_view cp1251)
{
    std::string utf8 = text::Cp1251ToUtf8(cp1251);
    if (utf8.find('\0') == std::string::npos && utf8.find("_x") == std::string::npos)
        return utf8;
    std::string out;
    out.reserve(utf8.size() + 16);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\0') {
            out += "_x0000_";
            continue;
        }
        if (utf8[i] == '_' && i + 7 <= utf8.size() && utf8[i + 1] == 'x' && utf8[i + 6] == '_' &&
            std::all_of(utf8.begin() + static_cast<std::ptrdiff_t>(i + 2),
                        utf8.begin() + static_cast<std::ptrdiff_t>(i + 6), IsHexDigit)) {
            out += "_x005F_";
            continue;
        }
        out.push_back(utf8[i]);
    }
    return out;
}

// A note's line breaks are line feeds in .xlsx: XML keeps no bare carriage return.
std::string NoteText(std::string_view comment)
{
    std::string utf8 = text::Cp1251ToUtf8(comment);
    utf8.erase(std::remove(utf8.begin(), utf8.end(), '\r'), utf8.end());
    return utf8;
}

// Widths first: the library streams the sheet row by row and puts the columns before the rows.
void SetColumnWidths(lxw_worksheet* sheet, const CatalogTable& table)
{
    for (int c = 1; c < table.ColCount(); ++c) {
        int width = 0;
        for (int r = 1; r < table.RowCount(); ++r) {
            const std::string_view text = table.Cell(c, r);
            if (!text.empty())
                width = std::max(width, ColumnWidthFor(text));
        }
        if (width > 0)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1), width / 256.0,
                                 nullptr);
    }
}

lxw_error WriteCell(lxw_worksheet* sheet, const CatalogTable& table, int c, int r, lxw_format* format,
                    const text::RegionalFormats& formats)
{
    const auto row = static_cast<lxw_row_t>(r - 1);
    const auto col = static_cast<lxw_col_t>(c - 1);
    const std::string_view text = table.Cell(c, r);
    const ResultCellValue value = ClassifyResultCell(text, formats);
    switch (value.Kind) {
    case ResultCellValue::Kind::Number:
    case ResultCellValue::Kind::Integer:
        return worksheet_write_number(sheet, row, col, value.Number, format);
    case ResultCellValue::Kind::Blank:
        return worksheet_write_blank(sheet, row, col, format);
    case ResultCellValue::Kind::Text:
        break;
    }
    return worksheet_write_string(sheet, row, col, StoredText(text).c_str(), format);
}

// Writes the workbook into file; the texts of a failure for the user.
std::optional<std::string> WriteWorkbook(const std::filesystem::path& file, const CatalogTable& table,
                                         const text::RegionalFormats& formats)
{
    // The library's own scratch files (opened and unlinked at once) go beside the result too:
    // the temporary folder may be full, missing or unset.
    std::string folder = file.parent_path().string();
    if (folder.empty())
        folder = ".";
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(file.string().c_str(), &options));
    if (!workbook)
        return std::string();
    const std::string sheetName = text::Cp1251ToUtf8(texts::ResultSheetName);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName.c_str());
    if (sheet == nullptr)
        return std::string();
    SetColumnWidths(sheet, table);
    CellFormats cellFormats(workbook.get());
    const bool hasNotes = table.CommentCount() > 0;
    for (int r = 1; r < table.RowCount(); ++r) {
        for (int c = 1; c < table.ColCount(); ++c) {
            const Colour colour = table.HasColours() ? table.CellColour(c, r) : NoColour;
            // An empty cell without a colour shows nothing a format would add: writing each one
            // with its border made a wide, sparse result minutes slow and hundreds of MB large.
            if (colour == NoColour && table.Cell(c, r).empty() && !(hasNotes && table.HasComment(c, r)))
                continue;
            const lxw_error error = WriteCell(sheet, table, c, r, cellFormats.For(colour), formats);
            if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
                return std::string(texts::XlsxCellTooLong) + " " + std::to_string(c) + ", " + std::to_string(r);
            if (error != LXW_NO_ERROR)
                return std::string();
            // Notes too must come in row order while the rows stream out.
            if (hasNotes && table.HasComment(c, r) &&
                worksheet_write_comment(sheet, static_cast<lxw_row_t>(r - 1), static_cast<lxw_col_t>(c - 1),
                                        NoteText(table.Comment(c, r)).c_str()) != LXW_NO_ERROR)
                return std::string();
        }
    }
    if (workbook_close(workbook.release()) != LXW_NO_ERROR)
        return std::string();
    return std::nullopt;
}

} // namespace

Result<Done> WriteResultXlsx(const CatalogTable& table, const std::filesystem::path& path,
                             const text::RegionalFormats& formats)
{
    if (table.RowCount() - 1 > XlsxMaxResultRows || table.ColCount() - 1 > XlsxMaxResultColumns)
        return Error{ErrorCode::CannotWrite, path.string(), std::string(texts::ResultTooLargeForXlsx)};
    // Counted in characters, as for the .xls: the library counts the bytes of the UTF-8.
    if (const std::string cell = FirstCellTooLong(table); !cell.empty())
        return Error{ErrorCode::CannotWrite, path.string(), std::string(texts::XlsxCellTooLong) + cell};
    // The library writes by name: straight into the temporary file beside the target.
    std::optional<std::string> failure;
    Result<Done> written = io::ReplaceFileContents(path, [&](const std::filesystem::path& temporary) {
        failure = WriteWorkbook(temporary, table, formats);
        return !failure.has_value();
    });
    if (failure && !failure->empty())
        return Error{ErrorCode::CannotWrite, path.string(), *failure};
    return written;
}

} // namespace orvantis::catalog
