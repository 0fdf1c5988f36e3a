/*
 * Turns a CatalogTable into an Excel 97 workbook file. CellEncoder walks the table's data cells
 * once and leaves its results in a SheetPlan: it classifies each text, interns texts in the
 * shared-string table, picks one cell format per distinct palette colour and widens columns.
 * SheetStream wraps the plan's cell records into the worksheet substream.
 * BuildResultWorkbookStream writes the globals before the sheet (fonts, the formats the plan asked
 * for, the sheet entry, the shared strings) and then patches the sheet's offset in. Encoding must
 * therefore run before the globals are written, and WriteResultXls checks the size limits before
 * any of it.
 */
#include "core/formats/xls/WorkbookWriter.h"

#include "core/formats/xls/Biff8Records.h"
#include "core/formats/xls/CompoundFile.h"
#include "core/formats/xls/WorkbookNotes.h"
#include "core/io/FileReplace.h"
#include "core/text/Cp1251.h"
#include "core/text/RegionalText.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace orvantis::catalog {

using biff::Put16;
using biff::Put32;
using biff::Put8;

// Entry i is palette index i + 8, as the trailing comments count. Some colours occur twice, for
// example 0x000080 at indexes 18 and 32, and the nearest-colour search returns the lower one.
const std::array<Colour, 56> Excel97Palette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, // 8..15
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, // 16..23
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, // 24..31
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, // 32..39
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, // 40..47
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, // 48..55
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333, // 56..63
};

int NearestPaletteIndex(Colour colour) noexcept
{
    // Index of 0xFFFFFF, the second entry.
    constexpr int White = 9;
    if (colour == NoColour)
        return White;
    const auto part = [](Colour c, int shift) { return static_cast<int>((c >> shift) & 0xFFu); };
    // The start distance exceeds any real one (at most 3 × 255 = 765), so the first entry always
    // replaces best. The strict < keeps the earliest of equal distances: 0x7F0000 is 1 away from
    // 0x800000 at both index 16 and index 37, and 16 wins.
    int best = 8;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < Excel97Palette.size(); ++i) {
        const Colour p = Excel97Palette[i];
        const int distance = std::abs(part(p, 16) - part(colour, 16)) + std::abs(part(p, 8) - part(colour, 8)) +
                             std::abs(part(p, 0) - part(colour, 0));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i) + 8;
        }
    }
    return best;
}

namespace {

// Arial advance widths in thousandths of an em for the printable ASCII characters 32..126.
constexpr unsigned short AsciiWidths[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // space .. /
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // 0 .. ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @ .. O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // P .. _
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // ` .. o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,      // p .. ~
};

// Results use the same thousandths as AsciiWidths, and bytes from 128 up are taken as Windows-1251
// letters and signs. Control characters add no width.
int CharWidth(unsigned char c) noexcept
{
    if (c >= 32 && c <= 126)
        return AsciiWidths[c - 32];
    if (c < 32)
        return 0;
    switch (c) { // the wide Cyrillic letters: Ж Ш Щ Ъ Ы Ю Ф, ж ш щ ы ю ф м
    case 0xC6:
    case 0xD8:
    case 0xD9:
    case 0xDA:
    case 0xDB:
    case 0xDE:
    case 0xD4:
        return 900;
    case 0xE6:
    case 0xF8:
    case 0xF9:
    case 0xFB:
    case 0xFE:
    case 0xF4:
    case 0xEC:
        return 750;
    default:
        break;
    }
    // The remaining capitals of the 0xC0..0xDF block.
    if (c >= 0xC0 && c <= 0xDF)
        return 700; // other capitals
    // Covers byte 127, the range 0x80..0xBF and the lowercase letters not listed above.
    return 556;     // other letters and signs
}

} // namespace

// Sums the character widths, converts thousandths of an em into 1/256 of a zero digit and adds the
// margin. For "10": 556 + 556 = 1112, then 1112 × 256 / 556 = 512, and adding 180 gives 692, about
// 2.7 zero widths. The sum is a long long because a 32767-character cell of wide letters times 256
// exceeds an int. The cap is 65280.
int ColumnWidthFor(std::string_view text) noexcept
{
    constexpr int DigitWidth = 556; // the digit zero, the unit of column widths
    constexpr int Margin = 180;     // about the padding Excel adds when it fits a column
    constexpr int MaxWidth = 255 * 256;
    long long thousandths = 0;
    for (const char c : text)
        thousandths += CharWidth(static_cast<unsigned char>(c));
    const long long width = thousandths * 256 / DigitWidth + Margin;
    return static_cast<int>(std::min<long long>(width, MaxWidth));
}

// The float parse comes first, so the Integer kind is reached only for texts it rejects but the
// 32-bit parse accepts. A parse that yields exactly -99999 is passed over, so "-99999" itself ends
// as a Text cell, and only the empty text is Blank.
ResultCellValue ClassifyResultCell(std::string_view text, const text::RegionalFormats& formats) noexcept
{
    constexpr double Marker = -99999;
    if (const auto number = text::ParseRegionalFloat(text, formats.DecimalSeparator); number && *number != Marker)
        return {ResultCellValue::Kind::Number, *number};
    if (const auto integer = text::ParseInteger32(text); integer && *integer != Marker)
        return {ResultCellValue::Kind::Integer, static_cast<double>(*integer)};
    return {text.empty() ? ResultCellValue::Kind::Blank : ResultCellValue::Kind::Text, 0};
}

namespace {

// AddFormats writes exactly 15 style formats and the default cell format, so this must equal that
// count. CellEncoder numbers the palette formats from here, and AddFormats appends them in the
// same order.
constexpr int FirstCellXf = 16; // 15 style formats and the default cell format come first

// ShortXLUnicodeString of an ASCII name: 8-bit count, flags, characters.
std::string ShortString(std::string_view ascii)
{
    // Flag byte 0 says the characters are stored one byte each. The count byte holds at most 255.
    std::string out;
    Put8(out, static_cast<unsigned>(ascii.size()));
    Put8(out, 0);
    out += ascii;
    return out;
}

std::string U16Body(unsigned value)
{
    std::string body;
    Put16(body, value);
    return body;
}

// ---- What the table's cells become ----

struct SheetPlan
{
    // Rows and Columns leave out the table's row 0 and column 0, so they are also one past the
    // last sheet row and column.
    int Rows = 0;                          // data rows written
    int Columns = 0;                       // data columns written
    // These are views obtained from the table's Cell, so the table must stay unchanged until
    // AddSharedStrings has written them.
    std::vector<std::string_view> Strings; // shared strings in index order
    // Counts every LabelSst cell written, repeats included. The SST record stores it beside the
    // count of distinct strings.
    std::size_t StringRefs = 0;
    std::vector<int> XfPalette; // palette index of cell format FirstCellXf + i
    // A width of 0 marks a column with no non-empty text, and SheetStream writes no COLINFO for
    // it.
    std::vector<int> Widths;    // per column, 1/256 character
    std::string CellRecords;    // the cell records, row by row
};

// Index of each distinct text in the shared-string table: open addressing over the hashes, so
// that a result of many distinct texts costs one probe and rarely a comparison per cell.
class SharedStrings
{
  public:
    // The slot count must stay a power of two, because probing masks with size - 1.
    explicit SharedStrings(std::vector<std::string_view>& strings) : m_strings(strings), m_slots(1024, 0) {}

    std::uint32_t IndexOf(std::string_view text)
    {
        const std::uint64_t hash = std::hash<std::string_view>{}(text);
        // The upper 32 bits of the hash are kept in the slot as a tag, so most mismatches are
        // rejected without comparing strings. The lower bits choose the first slot.
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        std::size_t slot = static_cast<std::size_t>(hash) & (m_slots.size() - 1);
        // Linear probing: an occupied slot holding another tag or text sends the search to the
        // next slot, wrapping around.
        while (m_slots[slot] != 0) {
            const auto index = static_cast<std::uint32_t>(m_slots[slot]) - 1;
            if (static_cast<std::uint32_t>(m_slots[slot] >> 32) == tag && m_strings[index] == text)
                return index;
            slot = (slot + 1) & (m_slots.size() - 1);
        }
        const auto index = static_cast<std::uint32_t>(m_strings.size());
        m_strings.push_back(text);
        // Index + 1 is stored so that 0 can mean a free slot.
        m_slots[slot] = (static_cast<std::uint64_t>(tag) << 32) | (index + 1u);
        // Growing once more than half the slots are taken keeps probe runs short and guarantees a
        // free slot, which both probe loops need in order to end. The 513th string gives 1026 >
        // 1024 and doubles the table to 2048 slots.
        if (m_strings.size() * 2 > m_slots.size())
            Grow();
        return index;
    }

  private:
    void Grow()
    {
        // The swap leaves the doubled, zeroed vector in m_slots and the old entries in old. Each
        // entry keeps its tag and index and is placed again by its recomputed hash.
        std::vector<std::uint64_t> old(m_slots.size() * 2, 0);
        old.swap(m_slots);
        for (const std::uint64_t entry : old) {
            if (entry == 0)
                continue;
            const std::uint64_t hash = std::hash<std::string_view>{}(m_strings[static_cast<std::uint32_t>(entry) - 1]);
            std::size_t slot = static_cast<std::size_t>(hash) & (m_slots.size() - 1);
            while (m_slots[slot] != 0)
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = entry;
        }
    }

    std::vector<std::string_view>& m_strings;
    std::vector<std::uint64_t> m_slots; // tag << 32 | index + 1; 0 = free
};

class CellEncoder
{
  public:
    CellEncoder(const CatalogTable& table, const text::RegionalFormats& formats, SheetPlan& plan)
        : m_table(table), m_formats(formats), m_plan(plan), m_shared(plan.Strings)
    {}

    void Encode()
    {
        // Table row 0 and column 0 are not written, and table cell (c, r) becomes sheet cell (c -
        // 1, r - 1).
        m_plan.Rows = m_table.RowCount() - 1;
        m_plan.Columns = m_table.ColCount() - 1;
        m_plan.Widths.assign(static_cast<std::size_t>(std::max(m_plan.Columns, 0)), 0);
        biff::RecordStream records;
        // 18 bytes is the largest cell record: 4 bytes of record header, 6 of row, column and
        // format, and 8 of a NUMBER value.
        records.Bytes().reserve(static_cast<std::size_t>(std::max(m_plan.Rows, 0)) *
                                static_cast<std::size_t>(std::max(m_plan.Columns, 0)) * 18);
        for (int r = 1; r < m_table.RowCount(); ++r)
            for (int c = 1; c < m_table.ColCount(); ++c)
                EncodeCell(records, c, r);
        m_plan.CellRecords = std::move(records.Bytes());
    }

  private:
    unsigned XfFor(Colour colour)
    {
        // Rows are coloured whole, so the next cell mostly has the colour of the last one.
        if (colour == m_lastColour && m_lastXf != 0)
            return m_lastXf;
        m_lastColour = colour;
        m_lastXf = XfForPalette(NearestPaletteIndex(colour));
        return m_lastXf;
    }

    unsigned XfForPalette(int palette)
    {
        const auto found = m_xfOfPalette.find(palette);
        if (found != m_xfOfPalette.end())
            return found->second;
        // Formats are numbered in first-use order. If the first cell maps to palette 9 and the
        // next to 22, they get formats 16 and 17, and every later palette-9 cell reuses 16.
        const auto xf = static_cast<unsigned>(FirstCellXf + static_cast<int>(m_plan.XfPalette.size()));
        m_plan.XfPalette.push_back(palette);
        m_xfOfPalette.emplace(palette, xf);
        return xf;
    }

    void EncodeCell(biff::RecordStream& records, int c, int r)
    {
        const std::string_view text = m_table.Cell(c, r);
        // One scratch buffer serves every cell. It is cleared before the row, column and format
        // fields that begin all four record kinds.
        std::string& body = m_scratch;
        const auto row = static_cast<unsigned>(r - 1);
        const auto col = static_cast<unsigned>(c - 1);
        // Tables without colours take NoColour, which NearestPaletteIndex maps to white (9).
        const unsigned xf = XfFor(m_table.HasColours() ? m_table.CellColour(c, r) : NoColour);
        body.clear();
        Put16(body, row);
        Put16(body, col);
        Put16(body, xf);
        auto& width = m_plan.Widths[col];
        // The widest text in a column sets its width, and empty texts never widen it.
        width = std::max(width, text.empty() ? 0 : ColumnWidthFor(text));

        const ResultCellValue value = ClassifyResultCell(text, m_formats);
        switch (value.Kind) {
        case ResultCellValue::Kind::Number:
            biff::PutF64(body, value.Number);
            records.Add(biff::Number, body);
            break;
        case ResultCellValue::Kind::Integer: {
            // The cast is exact because Integer values come from a 32-bit parse. RK keeps a 30-bit
            // signed integer shifted left by two, with bit 1 marking an integer and bit 0 clear
            // for no division by 100, so 1000 becomes 4002. Values outside -2^29..2^29-1 go to a
            // NUMBER record instead.
            const auto integer = static_cast<std::int32_t>(value.Number);
            if (integer >= -(1 << 29) && integer < (1 << 29)) {
                Put32(body, (static_cast<std::uint32_t>(integer) << 2) | 2u);
                records.Add(biff::Rk, body);
            } else {
                biff::PutF64(body, value.Number);
                records.Add(biff::Number, body);
            }
            break;
        }
        case ResultCellValue::Kind::Blank:
            records.Add(biff::Blank, body);
            break;
        case ResultCellValue::Kind::Text:
            Put32(body, SharedIndex(text));
            records.Add(biff::LabelSst, body);
            break;
        }
    }

    std::uint32_t SharedIndex(std::string_view text)
    {
        // Counted before interning, so a repeated text adds to StringRefs but not to Strings.
        ++m_plan.StringRefs;
        return m_shared.IndexOf(text);
    }

    const CatalogTable& m_table;
    const text::RegionalFormats& m_formats;
    SheetPlan& m_plan;
    SharedStrings m_shared;
    std::map<int, unsigned> m_xfOfPalette;
    Colour m_lastColour = NoColour;
    // 0 means no format is cached yet, since real formats start at FirstCellXf.
    unsigned m_lastXf = 0;
    std::string m_scratch;
};

// ---- Globals ----

void AddFont(biff::RecordStream& out, unsigned height, std::string_view name)
{
    std::string body;
    Put16(body, height); // twentieths of a point
    Put16(body, 0);      // plain
    Put16(body, 0x7FFF); // automatic colour
    Put16(body, 400);    // normal weight
    Put16(body, 0);      // no super- or subscript
    Put8(body, 0);       // no underline
    Put8(body, 0);       // family
    Put8(body, 0);       // character set
    Put8(body, 0);
    body += ShortString(name);
    out.Add(biff::Font, body);
}

void AddXf(biff::RecordStream& out, unsigned flags, unsigned alignment, unsigned used, std::uint32_t borders,
           std::uint32_t borderColours, unsigned fill)
{
    std::string body;
    Put16(body, 0); // font
    Put16(body, 0); // number format "General"
    Put16(body, flags);
    Put8(body, alignment);
    Put8(body, 0); // rotation
    Put8(body, 0); // indent
    Put8(body, used);
    Put32(body, borders);
    Put32(body, borderColours);
    Put16(body, fill);
    out.Add(biff::Xf, body);
}

void AddFormats(biff::RecordStream& out, const std::vector<int>& cellPalette)
{
    constexpr unsigned StyleXf = 0xFFF5;        // locked, style, no parent
    constexpr unsigned DefaultColours = 0x20C0; // foreground 64, background 65 (system colours)
    // XF 0 and XFs 1..14 are the style formats, and the next record is XF 15, the default cell
    // format that COLINFO records refer to.
    AddXf(out, StyleXf, 0x20, 0x00, 0, 0, DefaultColours);
    for (int i = 1; i < 15; ++i)
        AddXf(out, StyleXf, 0x20, 0xF4, 0, 0, DefaultColours);
    AddXf(out, 0x0001, 0x20, 0x00, 0, 0, DefaultColours); // the default cell format
    // Cell formats: left aligned, thin borders in the automatic colour, a solid fill.
    constexpr unsigned LeftBottom = 0x21;
    constexpr unsigned UsesAlignmentBordersFill = 0x70;
    // Line style 1 (thin) sits in each of the four low nibbles, and colour index 64 in the left
    // and right colour fields starting at bits 16 and 23.
    constexpr std::uint32_t ThinAllSides = 0x1111u | (0x40u << 16) | (0x40u << 23);
    for (const int palette : cellPalette) {
        // Top and bottom colours 64 fill the two seven-bit fields, and fill pattern 1 (solid)
        // starts at bit 26.
        const std::uint32_t topBottomSolid = 0x40u | (0x40u << 7) | (1u << 26);
        // The fill's foreground is the cell's palette index in the low seven bits, and its
        // background is colour 64.
        AddXf(out, 0x0001, LeftBottom, UsesAlignmentBordersFill, ThinAllSides, topBottomSolid,
              static_cast<unsigned>(palette) | (0x40u << 7));
    }
    std::string style;
    // The built-in flag plus XF index 0.
    Put16(style, 0x8000); // built-in style for format 0
    Put8(style, 0);       // "Normal"
    Put8(style, 0xFF);
    out.Add(biff::Style, style);
}

// The shared-string table with its CONTINUE records and the EXTSST index into it. Strings are
// never split inside their header; characters split across records get a fresh flag byte.
void AddSharedStrings(biff::RecordStream& out, const SheetPlan& plan)
{
    // Buckets hold at least 8 strings and grow so that there are at most about 128 of them. 100
    // strings give buckets of 8, and 3000 give (3000 + 127) / 128 = 24.
    const std::size_t unique = plan.Strings.size();
    const std::size_t bucketSize = std::max<std::size_t>(8, (unique + 127) / 128);
    std::string ext;
    Put16(ext, static_cast<unsigned>(bucketSize));

    std::uint16_t type = biff::Sst;
    std::string body;
    Put32(body, static_cast<std::uint32_t>(plan.StringRefs));
    Put32(body, static_cast<std::uint32_t>(unique));
    // The first record written is the SST itself, and every later one is a CONTINUE.
    const auto flush = [&] {
        out.Add(type, body);
        type = biff::Continue;
        body.clear();
    };
    for (std::size_t i = 0; i < unique; ++i) {
        const biff::StoredText stored = biff::StoreText(plan.Strings[i]);
        const std::size_t unit = stored.Wide ? 2 : 1;
        // A new record starts when the 3-byte count and flags plus the first character would not
        // fit, so a string header is never split.
        if (body.size() + 3 + (stored.Chars > 0 ? unit : 0) > biff::MaxRecordData)
            flush();
        if (i % bucketSize == 0) {
            // Each bucket's first string is indexed twice. One value is its absolute stream
            // position: the bytes already written, plus the 4-byte header of the record being
            // filled, plus its body so far. The other is its offset inside that record.
            Put32(ext, static_cast<std::uint32_t>(out.Size() + 4 + body.size()));
            Put16(ext, static_cast<unsigned>(4 + body.size()));
            Put16(ext, 0);
        }
        Put16(body, static_cast<unsigned>(stored.Chars));
        Put8(body, stored.Wide ? 1u : 0u);
        std::size_t done = 0;
        while (done < stored.Bytes.size()) {
            // Room is rounded down to whole characters, so a two-byte character never straddles
            // records.
            std::size_t room = (biff::MaxRecordData - body.size()) / unit * unit;
            if (room == 0) {
                flush();
                // A continued string repeats only its flag byte at the start of the new record.
                Put8(body, stored.Wide ? 1u : 0u);
                room = (biff::MaxRecordData - body.size()) / unit * unit;
            }
            const std::size_t take = std::min(room, stored.Bytes.size() - done);
            body.append(stored.Bytes, done, take);
            done += take;
        }
    }
    // Writes the last record, which is the SST alone when there are no strings or all of them fit
    // in one.
    flush();
    out.Add(biff::ExtSst, ext);
}

// The 16-byte BIFF8 BOF body, where substream tells the globals from the worksheet.
std::string Bof(unsigned substream)
{
    std::string body;
    Put16(body, biff::Biff8Version);
    Put16(body, substream);
    Put16(body, 0x0DBB); // build
    Put16(body, 0x07CC); // year
    Put32(body, 0x00000041);
    Put32(body, 0x00000006);
    return body;
}

std::string SheetStream(const SheetPlan& plan, const std::vector<detail::PlacedNote>& notes)
{
    // Records go in the order BOF, sheet defaults, COLINFO per widened column, DIMENSIONS, cells,
    // notes, WINDOW2, EOF.
    biff::RecordStream out;
    out.Add(biff::Bof, Bof(biff::WorksheetSubstream));
    out.Add(0x0225, std::string("\0\0\xFF\0", 4)); // default row height
    out.Add(0x0081, U16Body(0x04C1));              // sheet options
    out.Add(biff::DefColWidth, U16Body(8));
    for (std::size_t c = 0; c < plan.Widths.size(); ++c) {
        if (plan.Widths[c] == 0)
            continue;
        std::string info;
        Put16(info, static_cast<unsigned>(c));
        Put16(info, static_cast<unsigned>(c));
        Put16(info, static_cast<unsigned>(plan.Widths[c]));
        // Format 15, the default cell format, for the column.
        Put16(info, 15);
        Put16(info, 0);
        Put16(info, 0);
        out.Add(biff::ColInfo, info);
    }
    std::string dimensions;
    Put32(dimensions, 0);
    // DIMENSIONS stores one past the last used row and column, which is what Rows and Columns
    // already are for sheet rows 0..Rows - 1.
    Put32(dimensions, static_cast<std::uint32_t>(plan.Rows));
    Put16(dimensions, 0);
    Put16(dimensions, static_cast<unsigned>(plan.Columns));
    Put16(dimensions, 0);
    out.Add(biff::Dimensions, dimensions);
    out.Bytes() += plan.CellRecords;
    detail::AddNotes(out, notes);
    std::string window;
    Put16(window, 0x06B6); // grid, headers, zeros, automatic grid colour, outline, selected
    Put16(window, 0);
    Put16(window, 0);
    Put16(window, 0x40);
    window.append(10, '\0');
    out.Add(biff::Window2, window);
    out.Add(biff::Eof, {});
    return std::move(out.Bytes());
}

} // namespace

std::string BuildResultWorkbookStream(const CatalogTable& table, const text::RegionalFormats& formats)
{
    SheetPlan plan;
    // Encode runs first because AddFormats needs plan.XfPalette, and AddSharedStrings needs the
    // strings and the reference count.
    CellEncoder(table, formats, plan).Encode();
    const std::vector<detail::PlacedNote> notes = detail::NotesOf(table);
    const std::string sheet = SheetStream(plan, notes);

    biff::RecordStream out;
    out.Add(biff::Bof, Bof(biff::GlobalsSubstream));
    out.Add(biff::CodePage, U16Body(1200)); // UTF-16
    std::string window;
    for (const unsigned value : {0u, 0u, 0x355Cu, 0x30EDu, 0x38u, 0u, 0u, 1u, 0x258u})
        Put16(window, value);
    out.Add(biff::Window1, window);
    out.Add(biff::HideObj, U16Body(0));
    out.Add(biff::DateMode, U16Body(0));
    // Four identical default fonts come before the smaller notes font.
    for (int i = 0; i < 4; ++i)
        AddFont(out, 200, "Arial");
    AddFont(out, 160, "Tahoma"); // notes
    AddFormats(out, plan.XfPalette);
    // Position of the BoundSheet's first field: the bytes written so far plus its 4-byte record
    // header.
    const std::size_t sheetOffsetAt = out.Size() + 4;
    std::string boundSheet;
    Put32(boundSheet, 0); // patched below
    Put16(boundSheet, 0); // visible worksheet
    boundSheet += ShortString(texts::ResultSheetName);
    out.Add(biff::BoundSheet, boundSheet);
    std::string country;
    Put16(country, 7);
    Put16(country, 7);
    out.Add(biff::Country, country);
    // Drawing-group records are written only when there are notes.
    if (!notes.empty())
        detail::AddDrawingGroup(out, notes.size());
    AddSharedStrings(out, plan);
    out.Add(biff::Eof, {});

    std::string stream = std::move(out.Bytes());
    // The sheet substream follows the globals' EOF directly, so the globals' length is its offset.
    // That length is written into the placeholder before the padding is added.
    const auto sheetOffset = static_cast<std::uint32_t>(stream.size());
    std::string offset;
    Put32(offset, sheetOffset);
    stream.replace(sheetOffsetAt, 4, offset);
    stream += sheet;
    // Short streams would go to the container's mini-stream, which some readers mishandle.
    if (stream.size() < 4096)
        stream.resize(4096, '\0');
    return stream;
}

std::string FirstCellTooLong(const CatalogTable& table)
{
    // Scans row by row, so the reported cell is the first in reading order. Row 0 and column 0 are
    // not checked, because they are not written.
    for (int r = 1; r < table.RowCount(); ++r)
        for (int c = 1; c < table.ColCount(); ++c)
            if (table.Cell(c, r).size() > WorkbookMaxCellChars) // one byte per character in Windows-1251
                return " " + std::to_string(c) + ", " + std::to_string(r);
    return {};
}

Result<Done> WriteResultXls(const CatalogTable& table, const std::filesystem::path& path,
                            const text::RegionalFormats& formats)
{
    // The counts leave out the table's row 0 and column 0, which are not written.
    if (table.RowCount() - 1 > WorkbookMaxRows || table.ColCount() - 1 > WorkbookMaxColumns)
        return Error{ErrorCode::CannotWrite, path.string(), std::string(texts::ResultTooLargeForXls)};
    // The format stores a string's length in 16 bits and Excel reads no more than this: a longer
    // text would be cut or make the file unreadable while the save reported success.
    if (const std::string cell = FirstCellTooLong(table); !cell.empty())
        return Error{ErrorCode::CannotWrite, path.string(), std::string(texts::XlsCellTooLong) + cell};
    const std::string image = detail::MakeWorkbookFile(BuildResultWorkbookStream(table, formats));
    // An empty image is taken as failure, and the message names the path in Windows-1251.
    if (image.empty())
        return Error{ErrorCode::CannotWrite, path.string(),
                     std::string(texts::CannotWriteFile) + " " + text::Utf8ToCp1251(path.string())};
    // The target is touched only after both checks and a successful build.
    return io::ReplaceFileContents(path, image);
}

} // namespace orvantis::catalog
