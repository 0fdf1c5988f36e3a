/*
 * Streams one worksheet part into WorkbookData and one comments part into a sheet's notes.
 * SheetHandler follows the XML events: <row> sets the current row, <c> gives the cell's position,
 * type and style, <v> or <is> collects its value, and the end of <c> turns that into a typed cell
 * or a text appended after the shared strings. Cells and rows without a reference continue from
 * the ones before them, so next-row and next-column counters persist across events. The first
 * error is kept in Failure and stops the parse. NotesHandler maps author indices to names and each
 * <comment> to a note.
 */
#include "core/formats/xlsx/XlsxParts.h"
#include "core/formats/xlsx/XlsxReader.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <charconv>

namespace orvantis::catalog::xlsx {

namespace {

constexpr double Days1904To1900 = 1462; // day 0 of the 1904 system is 1 January 1904
// The start value of a shared-string index; a value that does not parse is rejected before the
// index is used.
constexpr std::uint32_t NoText = 0xFFFFFFFFu;
// Larger than any dateStyles index, so a cell with this style is never treated as a date.
constexpr std::uint32_t NoStyle = 0xFFFFFFFFu;

// "B12" for column 1, row 11 (0-based).
std::string CellName(std::uint32_t col, std::uint32_t row)
{
    std::string letters;
    // Bijective base 26: col 27 starts with c = 28, giving 'B' (27 % 26 = 1), then c = 1 gives
    // 'A', so "AB"; col 25 gives "Z" and col 26 gives "AA".
    for (std::uint32_t c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

class SheetHandler final : public XmlHandler
{
  public:
    // A negative columnLimit becomes 0, which keeps no values, only the used range. m_sharedCount
    // is taken before the sheet appends any text, so only shared entries are valid "s" indices.
    SheetHandler(WorkbookData& data, const std::vector<bool>& sharedLost, const std::vector<bool>& dateStyles,
                 bool date1904, int columnLimit)
        : m_data(data), m_sheet(data.Sheet), m_sharedLost(sharedLost), m_dateStyles(dateStyles), m_date1904(date1904),
          m_columnLimit(columnLimit < 0 ? 0u : static_cast<std::uint32_t>(columnLimit)),
          m_sharedCount(data.Strings.size())
    {}

    std::optional<Error> Failure;

    void StartElement(std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        // Inside <is>, every element, including <t> and <rPh>, goes to the collector until </is>.
        if (m_inInline) {
            m_inline.Start(name);
        } else if (name == "c") {
            StartCell(attributes);
        } else if (name == "v" && m_inCell) {
            m_inValue = true;
            m_hasValue = true;
        } else if (name == "is" && m_inCell) {
            m_inInline = true;
            m_hasValue = true;
            m_inline.Take();
        } else if (name == "row") {
            StartRow(Attribute(attributes, "r"));
        }
    }

    void EndElement(std::string_view name) override
    {
        if (m_inInline) {
            if (name == "is") {
                m_inInline = false;
                // The inline text replaces whatever m_value held and becomes the cell's value.
                m_value = m_inline.Take();
            } else {
                m_inline.End(name);
            }
        } else if (name == "v") {
            m_inValue = false;
        } else if (name == "c" && m_inCell) {
            FinishCell();
        }
    }

    void Text(std::string_view text) override
    {
        if (m_inValue)
            m_value.append(text);
        else if (m_inInline)
            m_inline.Text(text);
    }

    bool ShouldStop() const override { return Failure.has_value(); }

  private:
    void Fail(std::string_view reference, std::string_view reason = texts::XlsxCellOutsideSheet)
    {
        if (!Failure)
            Failure = ReadError(ErrorCode::BadFormat, reason, reference);
    }

    void StartRow(std::string_view number)
    {
        // A row without r follows the last one seen: one past the previous row, or past the
        // highest row of any cell read since.
        if (number.empty()) {
            m_row = m_nextRow;
        } else {
            std::uint64_t r = 0;
            const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), r);
            // Parsed as 64-bit so that a long number fails the range check instead of wrapping;
            // "0", "12a" and anything above XlsxMaxRows all fail.
            if (ec != std::errc() || end != number.data() + number.size() || r == 0 || r > XlsxMaxRows)
                return Fail(number);
            m_row = static_cast<std::uint32_t>(r - 1);
        }
        m_nextRow = m_row + 1;
        m_nextCol = 0;
    }

    void StartCell(const std::vector<XmlAttribute>& attributes)
    {
        const std::string_view reference = Attribute(attributes, "r");
        if (reference.empty()) {
            // Without a reference a cell follows the one before it in its row.
            if (m_nextCol >= XlsxMaxColumns || m_row >= XlsxMaxRows)
                return Fail("?");
            // After a cell at B3, an unreferenced cell becomes C3; the first one in a row becomes
            // column A.
            m_col = m_nextCol;
        } else if (!ParseCellReference(reference, m_col, m_row)) {
            return Fail(reference);
        }
        m_type = Attribute(attributes, "t");
        const std::string_view style = Attribute(attributes, "s");
        // No style is the default one; a style that is no index ("-1") is none at all.
        m_style = 0;
        // An absent "s" gives style 0; "-1" or "3x" do not parse to their end as uint32 and give
        // NoStyle.
        if (!style.empty() &&
            std::from_chars(style.data(), style.data() + style.size(), m_style).ptr != style.data() + style.size())
            m_style = NoStyle;
        m_inCell = true;
        // Stays false for <c/> or a cell with formatting only, which FinishCell records in the
        // used range alone.
        m_hasValue = false;
        m_value.clear();
    }

    void FinishCell()
    {
        m_inCell = false;
        m_nextCol = m_col + 1;
        // The next row is at least one past this cell's row, so a following unnumbered row does
        // not reuse it.
        m_nextRow = std::max(m_nextRow, m_row + 1);
        // LastRow and LastCol grow for every cell, including blank ones and those beyond the
        // column limit.
        m_sheet.LastRow = std::max(m_sheet.LastRow, static_cast<int>(m_row));
        m_sheet.LastCol = std::max(m_sheet.LastCol, static_cast<int>(m_col));
        if (!m_hasValue || m_col >= m_columnLimit)
            return; // a blank (formatted) cell, or one the caller does not keep: the used range only
        if (m_type == "s")
            return AddShared();
        if (m_type == "str" || m_type == "inlineStr")
            return AddText(m_value);
        if (m_type == "b") {
            Add(WorkbookCellKind::Boolean).Code = IsTrue(m_value) ? 1 : 0;
            return;
        }
        if (m_type == "e") {
            Add(WorkbookCellKind::Error).Code = ErrorCodeOf(m_value);
            return;
        }
        // Any other type, "n" or none included, is read as a number. "d" values are ISO dates
        // already in 1900 day numbers, so they are never moved.
        const std::optional<double> number = m_type == "d" ? ParseIsoDate(m_value) : ParseNumber(m_value);
        if (!number)
            return AddText(m_value); // a value that is no number: shown as the text it is
        double value = *number;
        // A time of day alone (below one day) is the same in both systems.
        if (m_date1904 && m_type != "d" && value >= 1 && m_style < m_dateStyles.size() && m_dateStyles[m_style])
            value += Days1904To1900;
        Add(WorkbookCellKind::Number).Number = value;
    }

    WorkbookCell& Add(WorkbookCellKind kind)
    {
        WorkbookCell& cell = m_sheet.Cells.emplace_back();
        cell.Row = m_row;
        // Fits in 16 bits because every accepted column is below XlsxMaxColumns.
        cell.Col = static_cast<std::uint16_t>(m_col);
        cell.Kind = kind;
        return cell;
    }

    void AddShared()
    {
        std::uint32_t index = NoText;
        const char* end = m_value.data() + m_value.size();
        // A cell whose string is not in the table means damaged shared strings: loading it as an
        // empty cell would make a search report its album missing.
        if (std::from_chars(m_value.data(), end, index).ptr != end || m_value.empty() || index >= m_sharedCount)
            return Fail(CellName(m_col, m_row), texts::XlsxSharedStringMissing);
        Add(WorkbookCellKind::Text).TextIndex = index;
        if (index < m_sharedLost.size() && m_sharedLost[index])
            ++m_data.LostCells;
    }

    void AddText(std::string_view utf8)
    {
        bool lost = false;
        std::string text = ToProgramText(utf8, lost);
        if (lost)
            ++m_data.LostCells;
        // The index of the text pushed just below.
        Add(WorkbookCellKind::Text).TextIndex = static_cast<std::uint32_t>(m_data.Strings.size());
        m_data.Strings.push_back(std::move(text));
    }

    WorkbookData& m_data;
    WorkbookSheet& m_sheet;
    const std::vector<bool>& m_sharedLost;
    const std::vector<bool>& m_dateStyles;
    bool m_date1904;
    std::uint32_t m_columnLimit;
    std::size_t m_sharedCount;

    std::uint32_t m_row = 0;
    std::uint32_t m_nextRow = 0;
    std::uint32_t m_col = 0;
    std::uint32_t m_nextCol = 0;
    std::string m_type;
    std::uint32_t m_style = 0;
    bool m_inCell = false;
    bool m_inValue = false;
    bool m_inInline = false;
    bool m_hasValue = false;
    std::string m_value;
    StringItemCollector m_inline;
};

class NotesHandler final : public XmlHandler
{
  public:
    explicit NotesHandler(WorkbookSheet& sheet) : m_sheet(sheet) {}

    void StartElement(std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        if (m_inText) {
            m_text.Start(name);
        } else if (name == "author") {
            m_inAuthor = true;
            m_author.clear();
        } else if (name == "comment") {
            // A comment whose ref is malformed or outside the sheet still has its text collected,
            // but it is dropped at </text>.
            m_hasCell = ParseCellReference(Attribute(attributes, "ref"), m_col, m_row);
            const std::string_view author = Attribute(attributes, "authorId");
            m_authorId = m_authors.size();
            // A missing or unreadable authorId leaves the number of authors read so far, an index
            // no author read so far has, so the note gets an empty author.
            std::from_chars(author.data(), author.data() + author.size(), m_authorId);
        } else if (name == "text") {
            m_inText = true;
            m_text.Take();
        }
    }

    void EndElement(std::string_view name) override
    {
        // Any element that ends inside <text>, other than </text> itself, goes to the collector.
        if (m_inText && name != "text") {
            m_text.End(name);
        } else if (m_inText) {
            m_inText = false;
            if (!m_hasCell)
                return; // a note without a cell of this sheet is left out
            bool lost = false;
            std::string text = ToProgramText(m_text.Take(), lost);
            std::string author = m_authorId < m_authors.size() ? m_authors[m_authorId] : std::string();
            m_sheet.Notes.push_back(
                {static_cast<int>(m_row), static_cast<int>(m_col), std::move(text), std::move(author)});
        } else if (name == "author" && m_inAuthor) {
            m_inAuthor = false;
            bool lost = false;
            // Authors are kept in file order, so authorId n selects the n-th <author>; their lost
            // characters are not counted in LostCells.
            m_authors.push_back(ToProgramText(m_author, lost));
        }
    }

    void Text(std::string_view text) override
    {
        if (m_inText)
            m_text.Text(text);
        else if (m_inAuthor)
            m_author.append(text);
    }

  private:
    WorkbookSheet& m_sheet;
    std::vector<std::string> m_authors;
    std::string m_author;
    bool m_inAuthor = false;
    bool m_inText = false;
    bool m_hasCell = false;
    std::uint32_t m_row = 0;
    std::uint32_t m_col = 0;
    std::size_t m_authorId = 0;
    StringItemCollector m_text;
};

} // namespace

std::optional<Error> ReadSheet(const PackageParts& zip, std::string_view part, const std::vector<bool>& sharedLost,
                               const std::vector<bool>& dateStyles, bool date1904, int columnLimit, std::uint64_t limit,
                               std::size_t maxToken, WorkbookData& data)
{
    SheetHandler handler(data, sharedLost, dateStyles, date1904, columnLimit);
    std::optional<Error> error = ParsePart(zip, part, limit, maxToken, handler);
    // The handler's own failure wins over ParsePart's result, since it names the cell and the
    // reason.
    if (handler.Failure)
        return handler.Failure;
    return error;
}

std::optional<Error> ReadNotes(const PackageParts& zip, std::string_view part, std::uint64_t limit,
                               std::size_t maxToken, WorkbookSheet& sheet)
{
    NotesHandler handler(sheet);
    // Notes record no failure of their own; only ParsePart's error is returned.
    return ParsePart(zip, part, limit, maxToken, handler);
}

} // namespace orvantis::catalog::xlsx
