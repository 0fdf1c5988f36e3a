// The BIFF8 reader on hand-built record streams: the record kinds no available third-party
// writer produces, string continuations, notes, the used range, and damaged or lying input.
// (The third-party fixtures are checked whole in CatalogFileTest.)

#include "core/formats/xls/WorkbookReader.h"

#include "core/formats/xls/Biff8Records.h"
#include "core/formats/xls/CompoundFile.h"
#include "core/formats/xls/WorkbookTable.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace orvantis::catalog;
namespace text = orvantis::text;
namespace texts = orvantis::texts;
namespace support = orvantis::testing;
using biff::Put16;
using biff::Put32;
using biff::Put8;
using orvantis::ErrorCode;
using orvantis::Result;

// ---- Building streams ----

std::string Rec(unsigned type, const std::string& body)
{
    // Every record is a 16-bit type, a 16-bit body length and the body, so the header takes 4
    // bytes and a body must stay within 65535 bytes to fit the length field.
    std::string out;
    Put16(out, type);
    Put16(out, static_cast<unsigned>(body.size()));
    return out + body;
}

std::string BofBody(unsigned kind, unsigned version = biff::Biff8Version)
{
    // A 16-byte BOF body: the BIFF version, the substream kind and 12 zero bytes. The version
    // parameter lets a test write a non-BIFF8 BOF.
    std::string body;
    Put16(body, version);
    Put16(body, kind);
    body.append(12, '\0');
    return body;
}

std::string U16(unsigned v)
{
    std::string s;
    Put16(s, v);
    return s;
}
std::string U32(std::uint32_t v)
{
    std::string s;
    Put32(s, v);
    return s;
}
std::string F64(double v)
{
    std::string s;
    biff::PutF64(s, v);
    return s;
}
std::string Utf16(std::string_view utf8)
{
    std::string s;
    // The text passes through CP1251 before becoming UTF-16 code units, each written as two bytes
    // by Put16.
    for (const char16_t unit : text::Cp1251ToUtf16(text::Utf8ToCp1251(utf8)))
        Put16(s, unit);
    return s;
}
// row, column, format index
std::string Rcx(unsigned row, unsigned col)
{
    // Every cell record built here names format index 15.
    return U16(row) + U16(col) + U16(15);
}
// XLUnicodeString with 8-bit characters.
std::string Narrow(std::string_view ascii)
{
    // The character count, then a flag byte of 0 for one byte per character.
    return U16(static_cast<unsigned>(ascii.size())) + std::string(1, '\0') + std::string(ascii);
}
std::string Wide(std::string_view utf8)
{
    // The count is in characters, half the UTF-16 byte length, and the flag byte 1 marks two bytes
    // per character.
    const std::string chars = Utf16(utf8);
    return U16(static_cast<unsigned>(chars.size() / 2)) + std::string(1, '\1') + chars;
}

struct Book
{
    std::string GlobalsExtra;                                // records between BOF and the sheet list
    std::vector<std::pair<std::string, std::string>> Sheets; // name, records between BOF and EOF
};

// Writes the globals with each BOUNDSHEET's stream offset left as zero, noting where each offset
// sits: 4 bytes past its record's start. It then appends the sheets in order, patching each offset
// with the stream length just before that sheet's BOF is appended, which is exactly where that BOF
// lands. With no GlobalsExtra the first offset sits at byte 24: the 20-byte globals BOF record,
// then the BOUNDSHEET's 4-byte header.
std::string Build(const Book& book)
{
    std::string globals = Rec(biff::Bof, BofBody(biff::GlobalsSubstream)) + book.GlobalsExtra;
    std::vector<std::size_t> offsetAt;
    for (const auto& [name, body] : book.Sheets) {
        offsetAt.push_back(globals.size() + 4);
        // BOUNDSHEET body: the 32-bit offset placeholder, a 16-bit word left 0, then the name's
        // length and a flag byte of 0 for an 8-bit name.
        std::string entry = U32(0) + U16(0);
        Put8(entry, static_cast<unsigned>(name.size()));
        Put8(entry, 0);
        globals += Rec(biff::BoundSheet, entry + name);
    }
    globals += Rec(biff::Eof, {});
    std::string stream = globals;
    for (std::size_t i = 0; i < book.Sheets.size(); ++i) {
        stream.replace(offsetAt[i], 4, U32(static_cast<std::uint32_t>(stream.size())));
        stream += Rec(biff::Bof, BofBody(biff::WorksheetSubstream)) + book.Sheets[i].second + Rec(biff::Eof, {});
    }
    return stream;
}

std::string OneSheet(const std::string& cells, const std::string& globalsExtra = {})
{
    return Build({globalsExtra, {{"Sheet1", cells}}});
}

// The texts of the read sheet, "row,col=text" in file order, for compact expectations.
std::vector<std::string> CellTexts(const WorkbookData& data)
{
    std::vector<std::string> out;
    // The separator is '.', so expectations are written with points; TextOf supplies the text a
    // string cell resolves to.
    for (const WorkbookCell& cell : data.Sheet.Cells)
        out.push_back(std::to_string(cell.Row) + "," + std::to_string(cell.Col) + "=" +
                      text::Cp1251ToUtf8(WorkbookValueText(cell, data.TextOf(cell), '.')));
    return out;
}

WorkbookData ReadOk(const std::string& stream, int sheet = 0)
{
    Result<WorkbookData> data = ParseWorkbookStream(stream, sheet);
    // On failure the error code is reported and an empty WorkbookData is returned, so the caller
    // goes on to fail its own checks instead of touching a missing value.
    EXPECT_TRUE(data.has_value()) << "error code " << (data ? 0 : static_cast<int>(data.error().Code));
    return data ? std::move(*data) : WorkbookData{};
}

// ---- Cell records ----

struct CellCase
{
    std::string_view Name;
    std::string Records;
    std::vector<std::string> Expected;
};

// RK values keep flags in their two low bits. (320 << 2) | 2 reads as the integer 320, and (-250
// << 2) | 3 reads as -250 divided by 100, giving -2.5. Without bit 1 the remaining bits are read
// as a double's upper half, which the expectations show as 1.5 and, with bit 0 set, 123.45.
std::vector<CellCase> CellCases()
{
    // MULRK holds the row, the first column, one format-and-RK pair per column and then the last
    // column, so three pairs span columns 1 to 3. BOOLERR's two bytes are the value and a flag,
    // with 1 meaning an error. A FORMULA whose result ends in 0xFFFF takes its kind from the first
    // result byte: 0 takes its text from the next STRING record, even past an unrelated record; 1
    // is Boolean, 2 an error, 3 empty. A nested BOF opens a substream that is skipped through its
    // EOF, so cell (9,9) never appears.
    return {
        {"label_record_wide", Rec(biff::Label, Rcx(0, 0) + Wide("Ария")), {"0,0=Ария"}},
        {"label_record_narrow", Rec(biff::Label, Rcx(1, 2) + Narrow("Queen")), {"1,2=Queen"}},
        {"rich_string_record", Rec(biff::RString, Rcx(0, 1) + Narrow("Bold") + U16(1) + U32(0)), {"0,1=Bold"}},
        {"number_record", Rec(biff::Number, Rcx(0, 0) + F64(98.5)), {"0,0=98.5"}},
        {"rk_integer", Rec(biff::Rk, Rcx(0, 0) + U32((320u << 2) | 2u)), {"0,0=320"}},
        {"rk_integer_negative_hundredths",
         Rec(biff::Rk, Rcx(0, 0) + U32((static_cast<std::uint32_t>(-250) << 2) | 3u)),
         {"0,0=-2.5"}},
        {"rk_ieee", Rec(biff::Rk, Rcx(0, 0) + U32(0x3FF80000u)), {"0,0=1.5"}},
        {"rk_ieee_hundredths", Rec(biff::Rk, Rcx(0, 0) + U32(0x40C81C80u | 1u)), {"0,0=123.45"}},
        {"mulrk_three_columns",
         Rec(biff::MulRk, U16(4) + U16(1) + U16(15) + U32((1u << 2) | 2u) + U16(15) + U32((2u << 2) | 2u) + U16(15) +
                              U32(0x3FF80000u) + U16(3)),
         {"4,1=1", "4,2=2", "4,3=1.5"}},
        {"boolerr_values",
         Rec(biff::BoolErr, Rcx(0, 0) + std::string("\x01\x00", 2)) +
             Rec(biff::BoolErr, Rcx(0, 1) + std::string("\x07\x01", 2)) +
             Rec(biff::BoolErr, Rcx(0, 2) + std::string("\x2A\x01", 2)),
         {"0,0=TRUE", "0,1=#DIV/0!", "0,2=N/A"}},
        {"formula_number", Rec(biff::Formula, Rcx(0, 0) + F64(0.25) + U16(0) + U32(0) + U16(0)), {"0,0=0.25"}},
        {"formula_string_after_shared_formula",
         Rec(biff::Formula, Rcx(0, 0) + std::string("\0\0\0\0\0\0\xFF\xFF", 8) + U16(0) + U32(0) + U16(0)) +
             Rec(0x04BC, std::string(10, '\0')) + Rec(biff::String, Wide("Кино")),
         {"0,0=Кино"}},
        {"formula_string_continued",
         Rec(biff::Formula, Rcx(0, 0) + std::string("\0\0\0\0\0\0\xFF\xFF", 8) + U16(0) + U32(0) + U16(0)) +
             Rec(biff::String, U16(6) + std::string(1, '\0') + "abc") + Rec(biff::Continue, "\x01" + Utf16("где")),
         {"0,0=abcгде"}},
        {"formula_boolean_error_empty",
         Rec(biff::Formula, Rcx(0, 0) + std::string("\1\0\1\0\0\0\xFF\xFF", 8) + U16(0) + U32(0) + U16(0)) +
             Rec(biff::Formula, Rcx(0, 1) + std::string("\2\0\x24\0\0\0\xFF\xFF", 8) + U16(0) + U32(0) + U16(0)) +
             Rec(biff::Formula, Rcx(0, 2) + std::string("\3\0\0\0\0\0\xFF\xFF", 8) + U16(0) + U32(0) + U16(0)),
         {"0,0=TRUE", "0,1=#NUM!", "0,2="}},
        {"embedded_chart_substream_skipped",
         Rec(biff::Number, Rcx(0, 0) + F64(1)) + Rec(biff::Bof, BofBody(0x0020)) +
             Rec(biff::Number, Rcx(9, 9) + F64(2)) + Rec(biff::Eof, {}) + Rec(biff::Number, Rcx(1, 0) + F64(3)),
         {"0,0=1", "1,0=3"}},
    };
}

class WorkbookCells : public testing::TestWithParam<CellCase>
{};

TEST_P(WorkbookCells, ReadAsStored)
{
    // Cases supply only sheet records; OneSheet wraps them in a one-sheet workbook with empty
    // globals.
    const WorkbookData data = ReadOk(OneSheet(GetParam().Records));
    EXPECT_EQ(CellTexts(data), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Records, WorkbookCells, testing::ValuesIn(CellCases()),
                         [](const auto& row) { return std::string(row.param.Name); });

// ---- Shared strings across CONTINUE records ----

struct SstCase
{
    std::string_view Name;
    std::string Records; // SST and its CONTINUE records
    std::vector<std::string> Expected;
};

std::vector<SstCase> SstCases()
{
    // Both SST counts, total and unique, are 2.
    const std::string head = U32(2) + U32(2);
    // When a string's characters run into a CONTINUE, that record opens with a fresh flag byte
    // that may switch between 8-bit and UTF-16. This holds even when only the string header fit
    // before the break: in split_right_after_header the header says UTF-16, but the continuation's
    // 0 decides. A string that starts at a record boundary has no extra byte. Flag 0x0C adds a run
    // count and a phonetic size before the characters. The runs (4 bytes each) and the phonetic
    // bytes after the characters are skipped, across records too, with no flag byte between.
    return {
        {"compression_changes_to_utf16",
         Rec(biff::Sst, head + U16(4) + std::string(1, '\0') + "ab") +
             Rec(biff::Continue, "\x01" + Utf16("вг") + Narrow("z")),
         {"abвг", "z"}},
        {"compression_changes_to_8bit",
         Rec(biff::Sst, head + U16(4) + "\x01" + Utf16("вг")) +
             Rec(biff::Continue, std::string(1, '\0') + "ab" + Narrow("z")),
         {"вгab", "z"}},
        {"split_right_after_header",
         Rec(biff::Sst, head + U16(3) + "\x01") + Rec(biff::Continue, std::string(1, '\0') + "xyz" + Narrow("z")),
         {"xyz", "z"}},
        {"next_string_opens_a_record_without_flag",
         Rec(biff::Sst, head + Narrow("first")) + Rec(biff::Continue, Wide("второй")),
         {"first", "второй"}},
        {"rich_and_phonetic_blocks_skipped",
         Rec(biff::Sst,
             head + U16(3) + "\x0C" + U16(1) + U32(6) + "abc" + U32(0) + std::string(6, '\x7F') + Narrow("next")),
         {"abc", "next"}},
        {"rich_runs_cross_the_boundary",
         Rec(biff::Sst, head + U16(2) + "\x08" + U16(2) + "ab" + std::string("\1\0\2\0", 4)) +
             Rec(biff::Continue, std::string("\3\0\4\0", 4) + Narrow("next")),
         {"ab", "next"}},
    };
}

class WorkbookSharedStrings : public testing::TestWithParam<SstCase>
{};

TEST_P(WorkbookSharedStrings, ReadAcrossRecords)
{
    // The SST goes in the globals and the sheet stays empty, so only the string table is checked.
    const WorkbookData data = ReadOk(OneSheet({}, GetParam().Records));
    std::vector<std::string> strings;
    for (const std::string& s : data.Strings)
        strings.push_back(text::Cp1251ToUtf8(s));
    EXPECT_EQ(strings, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Sst, WorkbookSharedStrings, testing::ValuesIn(SstCases()),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(WorkbookReader, UsedRangeCountsFormattedBlanksAndIgnoresDimensions)
{
    // The DIMENSIONS body claims rows up to 500 and columns up to 100.
    std::string dimensions = U32(0) + U32(500) + U16(0) + U16(100) + U16(0);
    // The used range comes from the cell records instead. The NUMBER at row 2, the BLANK at row 7
    // and the MULBLANK on row 3 covering columns 2 to 4 give last row 7 and last column 4. Only
    // the NUMBER becomes a cell.
    const std::string cells = Rec(biff::Dimensions, dimensions) + Rec(biff::Number, Rcx(2, 1) + F64(1)) +
                              Rec(biff::Blank, Rcx(7, 0)) +
                              Rec(biff::MulBlank, U16(3) + U16(2) + U16(15) + U16(15) + U16(15) + U16(4));
    const WorkbookData data = ReadOk(OneSheet(cells));
    EXPECT_EQ(data.Sheet.LastRow, 7);
    EXPECT_EQ(data.Sheet.LastCol, 4);
    EXPECT_EQ(data.Sheet.Cells.size(), 1u);
}

TEST(WorkbookReader, EmptySheetHasNoUsedRange)
{
    // With no cell records, both bounds stay at -1 whatever DIMENSIONS says.
    const WorkbookData data = ReadOk(OneSheet(Rec(biff::Dimensions, std::string(14, '\0'))));
    EXPECT_EQ(data.Sheet.LastRow, -1);
    EXPECT_EQ(data.Sheet.LastCol, -1);
}

TEST(WorkbookReader, ColumnLimitKeepsTheUsedRangeWhole)
{
    const std::string cells = Rec(biff::Number, Rcx(0, 0) + F64(1)) + Rec(biff::Number, Rcx(0, 24) + F64(2));
    // With a column limit of 20, the cell at column 24 is not kept, yet LastCol still reports 24.
    const Result<WorkbookData> data = ParseWorkbookStream(OneSheet(cells), 0, 20);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Sheet.LastCol, 24);
    EXPECT_EQ(data->Sheet.Cells.size(), 1u);
}

TEST(WorkbookReader, SheetNamesInOrderAndTheChosenSheet)
{
    const std::string stream = Build(
        {{}, {{"First", Rec(biff::Number, Rcx(0, 0) + F64(1))}, {"Second", Rec(biff::Number, Rcx(0, 0) + F64(2))}}});
    // Index 1 reads the second BOUNDSHEET's substream, while SheetNames lists every sheet whatever
    // the index.
    const WorkbookData second = ReadOk(stream, 1);
    EXPECT_EQ(second.SheetNames, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(CellTexts(second), std::vector<std::string>{"0,0=2"});
}

// Notes: NOTE anchors, OBJ ids, TXO text in CONTINUE records with a flag byte each.
TEST(WorkbookReader, NotesTakeTheirTextFromTheTextObject)
{
    // Each OBJ carries the object id that a NOTE later names.
    const auto obj = [](unsigned id) {
        return Rec(biff::Obj, U16(0x15) + U16(18) + U16(0x19) + U16(id) + U16(0x4011) + std::string(12, '\0') + U32(0));
    };
    const auto txo = [](unsigned chars) {
        // The TXO gives the text length in characters and 16 bytes of formatting runs, which
        // follow in a CONTINUE of their own after the text.
        return Rec(biff::Txo, U16(0x212) + U16(0) + std::string(6, '\0') + U16(chars) + U16(16) + U32(0));
    };
    const std::string runs = Rec(biff::Continue, std::string(16, '\0'));
    // Notes find their text by object id, not by order. The first NOTE, at (1,1), names object 2
    // and gets "Ноты". The second, at (3,2), names object 1, whose six characters span two
    // CONTINUE records: three 8-bit, then three UTF-16, each record opening with its own flag
    // byte.
    const std::string cells =
        Rec(biff::Number, Rcx(1, 1) + F64(1)) + obj(1) + txo(6) + Rec(biff::Continue, std::string(1, '\0') + "Lin") +
        Rec(biff::Continue, "\x01" + Utf16("е\nй")) + runs + obj(2) + txo(4) +
        Rec(biff::Continue, "\x01" + Utf16("Ноты")) + runs +
        Rec(biff::Note, U16(1) + U16(1) + U16(0) + U16(2) + Narrow("Ann") + std::string(1, '\0')) +
        Rec(biff::Note, U16(3) + U16(2) + U16(0) + U16(1) + Wide("Борис") + std::string(1, '\0'));
    const WorkbookData data = ReadOk(OneSheet(cells));
    ASSERT_EQ(data.Sheet.Notes.size(), 2u);
    EXPECT_EQ(data.Sheet.Notes[0].Row, 1);
    EXPECT_EQ(data.Sheet.Notes[0].Col, 1);
    EXPECT_EQ(text::Cp1251ToUtf8(data.Sheet.Notes[0].Text), "Ноты");
    EXPECT_EQ(data.Sheet.Notes[0].Author, "Ann");
    EXPECT_EQ(text::Cp1251ToUtf8(data.Sheet.Notes[1].Text), "Linе\nй"); // Latin "Lin", then UTF-16
    EXPECT_EQ(text::Cp1251ToUtf8(data.Sheet.Notes[1].Author), "Борис");
}

// ---- Errors ----

struct ErrorCase
{
    std::string_view Name;
    std::string Image; // a whole file
    ErrorCode Code;
};

std::vector<ErrorCase> ErrorCases()
{
    const std::string good = OneSheet(Rec(biff::Number, Rcx(0, 0) + F64(1)));
    // good ends with the sheet's NUMBER and its 4-byte EOF, so cutting 6 bytes removes the EOF and
    // the last 2 bytes of the NUMBER body.
    std::string cutRecord = good;
    cutRecord.resize(cutRecord.size() - 6); // the sheet's last NUMBER runs past the end
    // 20 + 4 is where the first BOUNDSHEET's offset sits: past the 20-byte globals BOF record and
    // the BOUNDSHEET's 4-byte header.
    std::string badOffset = good;
    badOffset.replace(20 + 4, 4, U32(0x7FFFFFF0u)); // BOUNDSHEET offset past the end
    std::string offsetToGlobals = good;
    // Offset 0 points at the globals' own BOF instead of a worksheet BOF.
    offsetToGlobals.replace(20 + 4, 4, U32(0));
    // FILEPASS in the globals or an EncryptedPackage stream gives Encrypted. A Book stream, a BOF
    // with version 0x0500, or the bare biff4 record gives Unsupported. Every other input that is
    // not a readable workbook, other compound files included, gives BadFormat.
    return {
        {"password_protected",
         detail::MakeWorkbookFile(OneSheet({}, Rec(biff::FilePass, U16(1) + std::string(52, '\0')))),
         ErrorCode::Encrypted},
        {"excel_5_book_stream", detail::MakeCompoundFile("Book", good), ErrorCode::Unsupported},
        {"biff5_in_workbook_stream",
         detail::MakeWorkbookFile(Rec(biff::Bof, BofBody(biff::GlobalsSubstream, 0x0500)) + Rec(biff::Eof, {})),
         ErrorCode::Unsupported},
        {"bare_biff4_file", Rec(0x0409, std::string(6, '\0')) + std::string(600, '\0'), ErrorCode::Unsupported},
        {"office_2007_encrypted_package", detail::MakeCompoundFile("EncryptedPackage", std::string(100, 'x')),
         ErrorCode::Encrypted},
        {"word_document", detail::MakeCompoundFile("WordDocument", std::string(5000, 'x')), ErrorCode::BadFormat},
        {"plain_text", std::string(4096, 'a'), ErrorCode::BadFormat},
        {"zip_archive", "PK\x03\x04" + std::string(2000, '\0'), ErrorCode::BadFormat},
        {"empty_file", {}, ErrorCode::BadFormat},
        {"stream_without_bof", detail::MakeWorkbookFile(std::string(5000, '\0')), ErrorCode::BadFormat},
        {"record_past_the_end", detail::MakeWorkbookFile(cutRecord), ErrorCode::BadFormat},
        {"sheet_offset_past_the_end", detail::MakeWorkbookFile(badOffset), ErrorCode::BadFormat},
        {"sheet_offset_at_the_globals", detail::MakeWorkbookFile(offsetToGlobals), ErrorCode::BadFormat},
        {"no_worksheet", detail::MakeWorkbookFile(Build({})), ErrorCode::BadFormat},
    };
}

class WorkbookErrors : public testing::TestWithParam<ErrorCase>
{};

TEST_P(WorkbookErrors, FailWithTheLoadMessage)
{
    // Whatever the code, the detail is expected to be the same load message.
    const Result<WorkbookData> data = ReadWorkbookImage(GetParam().Image, 0);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().Code, GetParam().Code);
    EXPECT_EQ(data.error().Detail, texts::XlsReadError);
}

INSTANTIATE_TEST_SUITE_P(Files, WorkbookErrors, testing::ValuesIn(ErrorCases()),
                         [](const auto& row) { return std::string(row.param.Name); });

// ---- Damaged structures: the load message, never a sheet of plausible blanks ----

struct DamageCase
{
    std::string_view Name;
    std::string Stream; // a whole workbook stream
};

std::vector<DamageCase> DamageCases()
{
    const std::string head = U32(2) + U32(2);
    const std::string stringFormula =
        Rec(biff::Formula, Rcx(0, 0) + std::string("\0\0\0\0\0\0\xFF\xFF", 8) + U16(0) + U32(0) + U16(0));
    // An OBJ with object id 1, the id the note below names.
    const auto obj = Rec(biff::Obj, U16(0x15) + U16(18) + U16(0x19) + U16(1) + std::string(14, '\0'));
    const auto txo = [](unsigned chars) {
        return Rec(biff::Txo, U16(0x212) + U16(0) + std::string(6, '\0') + U16(chars) + U16(16) + U32(0));
    };
    const auto note = Rec(biff::Note, U16(1) + U16(1) + U16(0) + U16(1) + Narrow("a"));
    std::string noSheetEof = OneSheet(Rec(biff::Number, Rcx(0, 0) + F64(1)));
    // Cutting 4 bytes removes the sheet's EOF, the last record of the stream.
    noSheetEof.resize(noSheetEof.size() - 4);
    // The globals' EOF taken out, and the sheet's offset moved back by its 4 bytes.
    std::string globalsWithoutEof = OneSheet(Rec(biff::Number, Rcx(0, 0) + F64(1)));
    // The first BOUNDSHEET offset, at byte 24, is read before editing. The globals' EOF is the 4
    // bytes just before that sheet's BOF. They lie after the offset field, so erasing them leaves
    // the field in place for the rewrite.
    const std::uint32_t sheetAt = biff::U32(globalsWithoutEof.data() + 20 + 4);
    globalsWithoutEof.erase(sheetAt - 4, 4);
    globalsWithoutEof.replace(20 + 4, 4, U32(sheetAt - 4));
    // Each case must fail with BadFormat instead of yielding cells. The cases cover counts or
    // lengths that promise more than the records hold, a second SST, and an index past the table.
    // They also cover cell records too short for their fields, a MULRK whose last column (9)
    // disagrees with its two pairs, and a MULBLANK with a stray byte. The rest are a string
    // formula whose STRING is missing or comes after another cell, text objects and notes that
    // don't match, and a missing EOF in either substream.
    return {
        {"sst_claims_more_strings_than_it_holds",
         OneSheet(Rec(biff::LabelSst, Rcx(0, 0) + U32(0)), Rec(biff::Sst, U32(9) + U32(9) + Narrow("only")))},
        {"sst_string_runs_past_its_continue_records",
         OneSheet(Rec(biff::LabelSst, Rcx(0, 0) + U32(0)),
                  Rec(biff::Sst, head + Narrow("whole") + U16(50) + std::string(1, '\0') + "cu") +
                      Rec(biff::Continue, std::string(1, '\0') + "t"))},
        {"sst_huge_string_length", OneSheet(Rec(biff::LabelSst, Rcx(0, 0) + U32(0)),
                                            Rec(biff::Sst, U32(1) + U32(1) + U16(0xFFFF) + "\x01" + Utf16("коротко")))},
        {"sst_count_zero_but_cells_use_it",
         OneSheet(Rec(biff::LabelSst, Rcx(0, 0) + U32(0)), Rec(biff::Sst, U32(0) + U32(0) + Narrow("lost")))},
        {"sst_shorter_than_its_header", OneSheet({}, Rec(biff::Sst, U32(1)))},
        {"second_sst", OneSheet({}, Rec(biff::Sst, U32(0) + U32(0)) + Rec(biff::Sst, U32(0) + U32(0)))},
        {"labelsst_beyond_the_table",
         OneSheet(Rec(biff::LabelSst, Rcx(0, 1) + U32(7)), Rec(biff::Sst, U32(1) + U32(1) + Narrow("x")))},
        {"label_longer_than_its_record",
         OneSheet(Rec(biff::Label, Rcx(0, 0) + U16(40) + std::string(1, '\0') + "abc"))},
        {"number_record_cut_short", OneSheet(Rec(biff::Number, Rcx(0, 0) + U32(0)))},
        {"rk_record_cut_short", OneSheet(Rec(biff::Rk, Rcx(0, 0)))},
        {"labelsst_record_cut_short", OneSheet(Rec(biff::LabelSst, Rcx(0, 0)))},
        {"boolerr_record_cut_short", OneSheet(Rec(biff::BoolErr, Rcx(0, 0)))},
        {"formula_record_cut_short", OneSheet(Rec(biff::Formula, Rcx(0, 0) + F64(1)))},
        {"mulrk_last_column_lies",
         OneSheet(Rec(biff::MulRk, U16(0) + U16(1) + U16(15) + U32(6) + U16(15) + U32(10) + U16(9)))},
        {"mulblank_of_odd_length", OneSheet(Rec(biff::MulBlank, U16(0) + U16(1) + U16(15) + "\x0F" + U16(1)))},
        {"formula_string_without_its_string_record",
         OneSheet(stringFormula + Rec(biff::Number, Rcx(1, 0) + F64(7)) + Rec(biff::String, Narrow("late")))},
        {"formula_string_at_the_end_of_the_sheet", OneSheet(stringFormula)},
        {"string_record_cut_short", OneSheet(stringFormula + Rec(biff::String, U16(9) + std::string(1, '\0') + "ab"))},
        {"text_object_claiming_more_than_it_holds",
         OneSheet(obj + txo(60000) + Rec(biff::Continue, std::string(1, '\0') + "short") + note)},
        {"note_without_its_text_object", OneSheet(note)},
        {"sheet_without_its_eof", noSheetEof},
        {"globals_without_their_eof", globalsWithoutEof},
        // A chart sheet (type 2), skipped but still read: its name claims 48 characters and has 5.
        {"sheet_name_longer_than_its_record",
         Build({Rec(biff::BoundSheet, U32(0) + U16(0x0200) + "\x30" + '\0' + "Chart"), {{"Sheet1", {}}}})},
    };
}

class WorkbookDamage : public testing::TestWithParam<DamageCase>
{};

TEST_P(WorkbookDamage, IsTheLoadErrorNotATable)
{
    // Each damaged stream is parsed raw and again wrapped in a compound file, and both paths must
    // give the same error.
    for (const bool asFile : {false, true}) {
        const Result<WorkbookData> data = asFile ? ReadWorkbookImage(detail::MakeWorkbookFile(GetParam().Stream), 0)
                                                 : ParseWorkbookStream(GetParam().Stream, 0);
        ASSERT_FALSE(data) << (asFile ? "file" : "stream");
        EXPECT_EQ(data.error().Code, ErrorCode::BadFormat);
        EXPECT_EQ(data.error().Detail, texts::XlsReadError);
    }
}

INSTANTIATE_TEST_SUITE_P(Structures, WorkbookDamage, testing::ValuesIn(DamageCases()),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(WorkbookReader, MissingFileAndMissingSheet)
{
    const support::TempDir dir;
    // A path that doesn't exist gives CannotOpen with the usual load message; a sheet index past
    // the last sheet gives InvalidArgument.
    const Result<WorkbookData> missing = ReadWorkbook(dir / "absent.xls", 0);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().Code, ErrorCode::CannotOpen);
    EXPECT_EQ(missing.error().Detail, texts::XlsReadError);

    const Result<WorkbookData> noSheet = ParseWorkbookStream(OneSheet({}), 1);
    ASSERT_FALSE(noSheet);
    EXPECT_EQ(noSheet.error().Code, ErrorCode::InvalidArgument);
}

// ---- Damaged input: an error or a table, never a crash, a hang or a runaway allocation ----

TEST(WorkbookReader, LargestIndexesGiveABoundedTable)
{
    std::string formats;
    // 255 format entries give the MULBLANK columns 0xFF00 through 0xFFFE, which matches its
    // last-column field.
    for (int i = 0; i < 255; ++i)
        formats += U16(15);
    const std::string cells = Rec(biff::Number, Rcx(65535, 0xFFFF) + F64(1)) +
                              Rec(biff::MulBlank, U16(65535) + U16(0xFF00) + formats + U16(0xFFFE));
    const Result<WorkbookData> data = ParseWorkbookStream(OneSheet(cells), 0, WorkbookColumnCap);
    ASSERT_TRUE(data);
    const CatalogTable table = SheetToTable(*data, text::RussianFormats());
    // No text anywhere, so nothing is trimmed; the sheet's size bounds the table.
    EXPECT_EQ(table.RowCount(), 65537);
    EXPECT_EQ(table.ColCount(), WorkbookColumnCap + 1);
}

TEST(WorkbookReader, CellsInAnyOrderFillTheTableAndTheLaterRecordWins)
{
    // (2,1) is written twice and the later value, 7, is kept; rows need not arrive in order.
    const std::string cells = Rec(biff::Number, Rcx(2, 1) + F64(5)) + Rec(biff::Number, Rcx(0, 0) + F64(1)) +
                              Rec(biff::Number, Rcx(2, 0) + F64(3)) + Rec(biff::Number, Rcx(2, 1) + F64(7));
    const CatalogTable table = SheetToTable(ReadOk(OneSheet(cells)), text::RussianFormats());
    // Table row r shows sheet row r - 1 under the header row, with its number in column 0; sheet
    // row 1 has no cells yet still appears.
    EXPECT_EQ(table.RowTexts(1), (std::vector<std::string>{"1", "1", ""}));
    EXPECT_EQ(table.RowTexts(2), (std::vector<std::string>{"2", "", ""}));
    EXPECT_EQ(table.RowTexts(3), (std::vector<std::string>{"3", "3", "7"}));
}

std::vector<std::string> SmallFixtures()
{
    return {"we_sheets.xls", "xlwt_values.xls", "we_notes.xls", "gnumeric_formulas.xls", "xlwt_sst.xls"};
}

// Loads every sheet the way a side does; only the absence of a crash is checked.
void LoadEverySheet(const std::string& image)
{
    // Tries sheets 0 to 7 and stops at the first failure, since a missing index ends the list. Any
    // failure must carry the load message. Any success must give at least two rows and no more
    // columns than the cap plus the row-number column.
    for (int sheet = 0; sheet < 8; ++sheet) {
        const Result<WorkbookData> data = ReadWorkbookImage(image, sheet, WorkbookColumnCap);
        if (!data) {
            EXPECT_EQ(data.error().Detail, texts::XlsReadError);
            return;
        }
        const CatalogTable table = SheetToTable(*data, text::RussianFormats());
        EXPECT_GE(table.RowCount(), 2);
        EXPECT_LE(table.ColCount(), WorkbookColumnCap + 1);
    }
}

TEST(WorkbookReader, TruncatedFixturesFailCleanly)
{
    for (const std::string& name : SmallFixtures()) {
        SCOPED_TRACE(name);
        const std::string image = support::ReadFileBytes(support::DataDir() / "catalog/workbooks" / name);
        ASSERT_FALSE(image.empty());
        // Tries prefixes of 0, 509, 1018, … bytes, each shorter than the whole image.
        for (std::size_t length = 0; length < image.size(); length += 509)
            LoadEverySheet(image.substr(0, length));
    }
}

TEST(WorkbookReader, BitFlippedFixturesFailCleanly)
{
    // A fixed seed makes every run flip the same bits, so a failure can be replayed.
    std::mt19937 random(20240611);
    for (const std::string& name : SmallFixtures()) {
        SCOPED_TRACE(name);
        const std::string image = support::ReadFileBytes(support::DataDir() / "catalog/workbooks" / name);
        ASSERT_FALSE(image.empty());
        for (int round = 0; round < 100; ++round) {
            std::string damaged = image;
            // One to eight single-bit flips at random positions per round.
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < flips; ++i)
                damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
            LoadEverySheet(damaged);
        }
    }
}

// Damage inside the record stream, where the container is intact and every record is reached.
TEST(WorkbookReader, BitFlippedStreamsFailCleanly)
{
    std::mt19937 random(77);
    for (const std::string& name : SmallFixtures()) {
        SCOPED_TRACE(name);
        // The stream is taken out of the container once, so the flips land only in records.
        const detail::ContainerRead container =
            detail::ReadWorkbookStream(support::ReadFileBytes(support::DataDir() / "catalog/workbooks" / name));
        ASSERT_EQ(container.Status, detail::ContainerStatus::Ok);
        for (int round = 0; round < 150; ++round) {
            std::string damaged = container.Stream;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
            for (int sheet = 0; sheet < 3; ++sheet) {
                const Result<WorkbookData> data = ParseWorkbookStream(damaged, sheet, WorkbookColumnCap);
                // Stops at the first sheet index the damaged stream doesn't have.
                if (!data && data.error().Code == ErrorCode::InvalidArgument)
                    break;
                if (data)
                    (void)SheetToTable(*data, text::UsEnglishFormats());
            }
        }
    }
}

} // namespace
