// How a workbook cell becomes table text (regional numbers, times and dates), the regional
// number readers the result writer shares, and the trimming of a loaded sheet.

#include "core/formats/xls/WorkbookTable.h"
#include "core/text/Cp1251.h"
#include "core/text/RegionalText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace orvantis::catalog;
namespace text = orvantis::text;

// ---- The cell text rule ----

struct CellTextCase
{
    std::string_view Name;
    std::string_view ValueText; // what the workbook gives as the cell's text
    std::string_view Russian;   // ',' "dd.MM.yyyy" "HH:mm:ss"
    std::string_view American;  // '.' "M/d/yyyy" "h:mm:ss AP"
};

// Each case is read under both regional formats. A value becomes a time of day only when it parses
// as a number with that format's decimal separator and lies strictly between 0 and 1. It becomes a
// date only when it lies strictly between 35000 and 40000, and any fraction is then dropped. So
// "0,25" is a time only under Russian formats and "0.25" only under American ones, while 0, 1,
// 35000 and 40000 stay as typed. Line feeds are removed before the number is read, which turns
// "365\n26" into 36526; carriage returns are kept.
constexpr CellTextCase CellTextCases[] = {
    {"quarter_day_is_six_in_the_morning", "0.25", "0.25", "6:00:00 AM"},
    {"quarter_day_regional_comma", "0,25", "06:00:00", "0,25"},
    {"three_quarters_is_evening", "0.75", "0.75", "6:00:00 PM"},
    {"last_second_of_the_day", "0.999988425925926", "0.999988425925926", "11:59:59 PM"},
    {"day_36526_is_new_year_2000", "36526", "01.01.2000", "1/1/2000"},
    {"first_date_produced", "35001", "29.10.1995", "10/29/1995"},
    {"last_date_produced_drops_the_time", "39999.5", "39999.5", "7/5/2009"},
    {"last_date_regional", "39999,5", "05.07.2009", "39999,5"},
    {"lower_bound_stays", "35000", "35000", "35000"},
    {"upper_bound_stays", "40000", "40000", "40000"},
    {"bitrate_stays", "320", "320", "320"},
    {"year_stays", "2005", "2005", "2005"},
    {"one_is_not_a_time", "1", "1", "1"},
    {"zero_is_not_a_time", "0", "0", "0"},
    {"negative_fraction_stays", "-0,5", "-0,5", "-0,5"},
    {"line_feeds_removed", "Line 1\nLine 2", "Line 1Line 2", "Line 1Line 2"},
    {"carriage_return_kept", "Line 1\r\nLine 2", "Line 1\rLine 2", "Line 1\rLine 2"},
    {"number_split_by_line_feed", "365\n26", "01.01.2000", "1/1/2000"},
    {"marker_is_not_a_number", "-999999999", "-999999999", "-999999999"},
    {"blanks_around_a_number", " 36526 ", "01.01.2000", "1/1/2000"},
    {"exponent_reads_as_number", "3.6526e4", "3.6526e4", "1/1/2000"},
    {"hex_is_not_a_float", "$1F", "$1F", "$1F"},
    {"plain_text", "Кино", "Кино", "Кино"},
    {"empty", "", "", ""},
    {"sign_alone", "-", "-", "-"},
    {"separator_alone", ",", ",", ","},
};

// The suite's name generator turns each case's Name into the test name, so the names must be
// unique and made only of letters, digits and underscores.
class WorkbookCellTexts : public testing::TestWithParam<CellTextCase>
{};

TEST_P(WorkbookCellTexts, FollowTheRegionalFormats)
{
    const CellTextCase& c = GetParam();
    // WorkbookCellText works on CP1251 bytes, so the UTF-8 case text is converted in and each
    // result converted back before comparing.
    const std::string value = text::Utf8ToCp1251(c.ValueText);
    EXPECT_EQ(text::Cp1251ToUtf8(WorkbookCellText(value, text::RussianFormats())), c.Russian);
    EXPECT_EQ(text::Cp1251ToUtf8(WorkbookCellText(value, text::UsEnglishFormats())), c.American);
}

INSTANTIATE_TEST_SUITE_P(Table, WorkbookCellTexts, testing::ValuesIn(CellTextCases),
                         [](const auto& row) { return std::string(row.param.Name); });

struct ValueCase
{
    std::string_view Name;
    WorkbookCell Cell;
    std::string_view Expected; // with ',' as decimal separator
};

// Builds a numeric cell; every other field keeps WorkbookCell's default.
WorkbookCell Number(double v)
{
    WorkbookCell cell;
    cell.Kind = WorkbookCellKind::Number;
    cell.Number = v;
    return cell;
}
// Builds a Boolean or Error cell whose one-byte Code carries the value: 1 or 0 for TRUE or FALSE,
// or the error code the table maps to its display text.
WorkbookCell Coded(WorkbookCellKind kind, std::uint8_t code)
{
    WorkbookCell cell;
    cell.Kind = kind;
    cell.Code = code;
    return cell;
}

// Numbers print with up to 15 significant digits and switch to an exponent beyond that, so
// 1234567890123456 becomes 1,23456789012346e+15. The same rounding turns 0.1 + 0.2 into 0,3 and
// drops the sign of -0.0. Exponents keep at least two digits, as in 1e-05.
const ValueCase ValueCases[] = {
    {"integer", Number(320), "320"},
    {"fraction_regional", Number(98.5), "98,5"},
    {"fifteen_digits", Number(123456789012345.0), "123456789012345"},
    {"sixteen_digits_rounded", Number(1234567890123456.0), "1,23456789012346e+15"},
    {"two_to_the_53", Number(9007199254740992.0), "9,00719925474099e+15"},
    {"sum_of_tenths", Number(0.1 + 0.2), "0,3"},
    {"third", Number(1.0 / 3), "0,333333333333333"},
    {"large_exponent", Number(1e20), "1e+20"},
    {"small_exponent", Number(1e-5), "1e-05"},
    {"negative_zero", Number(-0.0), "0"},
    {"true", Coded(WorkbookCellKind::Boolean, 1), "TRUE"},
    {"false", Coded(WorkbookCellKind::Boolean, 0), "FALSE"},
    {"error_null", Coded(WorkbookCellKind::Error, 0x00), "#NULL!"},
    {"error_div0", Coded(WorkbookCellKind::Error, 0x07), "#DIV/0!"},
    {"error_value", Coded(WorkbookCellKind::Error, 0x0F), "#VALUE!"},
    {"error_ref", Coded(WorkbookCellKind::Error, 0x17), "#REF!"},
    {"error_name", Coded(WorkbookCellKind::Error, 0x1D), "#NAME?"},
    {"error_num", Coded(WorkbookCellKind::Error, 0x24), "#NUM!"},
    {"error_na", Coded(WorkbookCellKind::Error, 0x2A), "N/A"},
};

class WorkbookValueTexts : public testing::TestWithParam<ValueCase>
{};

TEST_P(WorkbookValueTexts, AsTheWorkbookShowsThem)
{
    // The empty second argument is the text a string cell would take, which these kinds don't use;
    // ',' is the decimal separator written into fractions and mantissas.
    EXPECT_EQ(WorkbookValueText(GetParam().Cell, {}, ','), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, WorkbookValueTexts, testing::ValuesIn(ValueCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// ---- Regional readers ----

struct FloatCase
{
    std::string_view Name, Text;
    char Separator;
    std::optional<double> Expected;
};

// Only the given separator is accepted as the decimal mark, and at most once; digits may be
// missing on either side of it. Surrounding spaces are allowed but tabs are not. An exponent needs
// digits. Values that overflow a double, and words such as INF, are refused.
const FloatCase FloatCases[] = {
    {"comma_fraction", "4,5", ',', 4.5},
    {"point_under_comma_locale", "4.5", ',', std::nullopt},
    {"leading_zero", "05", ',', 5.0},
    {"signs", "+7", '.', 7.0},
    {"trailing_separator", "5,", ',', 5.0},
    {"leading_separator", ",5", ',', 0.5},
    {"exponent", "1E3", '.', 1000.0},
    {"exponent_without_digits", "1e", '.', std::nullopt},
    {"blanks_around", "  12  ", '.', 12.0},
    {"tab_is_not_a_blank", "\t12", '.', std::nullopt},
    {"thousands_separator", "1,234.5", '.', std::nullopt},
    {"two_separators", "1,2,3", ',', std::nullopt},
    {"out_of_range", "1e400", '.', std::nullopt},
    {"infinity_word", "INF", '.', std::nullopt},
    {"empty", "", '.', std::nullopt},
};

class RegionalFloats : public testing::TestWithParam<FloatCase>
{};

TEST_P(RegionalFloats, ReadOrNot)
{
    // An empty optional on both sides means the text must be refused; optionals compare equal only
    // when both are empty or both hold equal values.
    EXPECT_EQ(text::ParseRegionalFloat(GetParam().Text, GetParam().Separator), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RegionalFloats, testing::ValuesIn(FloatCases),
                         [](const auto& row) { return std::string(row.param.Name); });

struct IntegerCase
{
    std::string_view Name, Text;
    std::optional<std::int32_t> Expected;
};

// A leading '$' switches to hexadecimal, taking up to eight digits in either case. The bits are
// read as a 32-bit two's-complement value, so $FFFFFFFF gives -1. Decimal text is range-checked
// against the int32 limits, and "0x" prefixes and fractions are refused.
const IntegerCase IntegerCases[] = {
    {"decimal", "256", 256},
    {"hex", "$1F", 31},
    {"hex_lower_case", "$ff", 255},
    {"negative_hex", "-$10", -16},
    {"hex_all_bits", "$FFFFFFFF", -1},
    {"hex_too_long", "$100000000", std::nullopt},
    {"hex_without_digits", "$", std::nullopt},
    {"largest", "2147483647", 2147483647},
    {"smallest", "-2147483648", -2147483647 - 1},
    {"beyond_largest", "2147483648", std::nullopt},
    {"fraction", "1,5", std::nullopt},
    {"c_style_hex", "0x1F", std::nullopt},
};

class Integers32 : public testing::TestWithParam<IntegerCase>
{};

TEST_P(Integers32, ReadOrNot)
{
    EXPECT_EQ(text::ParseInteger32(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Integers32, testing::ValuesIn(IntegerCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// Quoted text is copied literally and '' yields one quote. yy gives the last two year digits. hh
// and h count 12-hour time, so noon and midnight show 12. ap and AP choose the case of the marker.
// H, m and s print without zero padding.
TEST(RegionalPatterns, QuotedTextAndTwoDigitYears)
{
    // Day 36526 is 1 January 2000, the same serial the cell text table turns into 01.01.2000.
    const text::CivilDate date = text::DateOfDayNumber(36526);
    EXPECT_EQ(text::FormatDate(date, "d 'de' MM yy"), "1 de 01 00");
    EXPECT_EQ(text::FormatDate(date, "yyyy-MM-dd''"), "2000-01-01'");
    EXPECT_EQ(text::FormatTimeOfDay(0.5, "hh 'h' mm ap"), "12 h 00 pm");
    EXPECT_EQ(text::FormatTimeOfDay(0.0, "h:mm AP"), "12:00 AM");
    EXPECT_EQ(text::FormatTimeOfDay(0.5, "H.m.s"), "12.0.0");
}

TEST(RegionalPatterns, DayNumbersAcrossCenturies)
{
    // Joins year, month and day without padding so the expectations read directly.
    const auto date = [](std::int64_t day) {
        const text::CivilDate d = text::DateOfDayNumber(day);
        return std::to_string(d.Year) + "-" + std::to_string(d.Month) + "-" + std::to_string(d.Day);
    };
    // Day 0 is 30 December 1899. Days 35001 and 39999 are the first and last dates the cell text
    // rule produces, and 36585 being 29 February 2000 shows 2000 counted as a leap year.
    EXPECT_EQ(date(0), "1899-12-30");
    EXPECT_EQ(date(60), "1900-2-28"); // no phantom 29 February 1900
    EXPECT_EQ(date(35001), "1995-10-29");
    EXPECT_EQ(date(39999), "2009-7-5");
    EXPECT_EQ(date(36585), "2000-2-29");
}

// ---- Trimming ----

using Grid = std::vector<std::vector<std::string>>;

// Row 0 is the header and column 0 holds the row numbers, as in TrimCases. The column count is
// taken from the first row, so the grid must have at least one row. SetCell takes the column
// before the row.
CatalogTable TableOf(const Grid& rows)
{
    CatalogTable table;
    table.SetRowCount(static_cast<int>(rows.size()));
    table.SetColCount(static_cast<int>(rows[0].size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    return table;
}

struct TrimCase
{
    std::string_view Name;
    Grid Rows; // header row and row-number column included
    int Cols, RowCount;
};

// Only cells outside the header row and the row-number column count as data. Trailing columns and
// rows with no data are removed, leading and inner empty ones stay, and a table with no data keeps
// its shape. In the first case only one cell holds "a", under column "1" in row 1. That leaves the
// number column plus one data column, and the header plus one row: 2 and 2.
const TrimCase TrimCases[] = {
    {"trailing_column_and_rows", {{"", "1", "2"}, {"1", "a", ""}, {"2", "", ""}, {"3", "", ""}}, 2, 2},
    {"nothing_to_trim", {{"", "1", "2"}, {"1", "a", "b"}}, 3, 2},
    {"leading_empties_stay", {{"", "1", "2", "3"}, {"1", "", "", ""}, {"2", "", "x", ""}}, 3, 3},
    {"no_data_keeps_the_shape", {{"", "1", "2"}, {"1", "", ""}, {"2", "", ""}}, 3, 3},
    {"header_text_does_not_count", {{"", "1", "Title"}, {"1", "a", ""}}, 2, 2},
    {"a_gap_inside_stays", {{"", "1", "2", "3"}, {"1", "a", "", "c"}, {"2", "", "", ""}, {"3", "d", "", ""}}, 4, 4},
};

class TrimEmptyTails : public testing::TestWithParam<TrimCase>
{};

TEST_P(TrimEmptyTails, ShortenTheTable)
{
    CatalogTable table = TableOf(GetParam().Rows);
    // TrimEmptyTail changes the table in place, and the counts it leaves include the header row
    // and the row-number column.
    TrimEmptyTail(table);
    EXPECT_EQ(table.ColCount(), GetParam().Cols);
    EXPECT_EQ(table.RowCount(), GetParam().RowCount);
}

INSTANTIATE_TEST_SUITE_P(Table, TrimEmptyTails, testing::ValuesIn(TrimCases),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
