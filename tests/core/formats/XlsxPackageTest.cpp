// .xlsx packages built part by part in memory: damaged shared strings and relationships, counts
// and token lengths beyond the reader's limits, and the XML stream fed in blocks of any size.

#include "core/formats/xls/WorkbookTable.h"
#include "core/formats/xlsx/XlsxReader.h"
#include "core/formats/xlsx/XmlStream.h"
#include "core/formats/xlsx/ZipArchive.h"
#include "core/text/Cp1251.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

namespace catalog = orvantis::catalog;
namespace text = orvantis::text;
namespace support = orvantis::testing;
using orvantis::ErrorCode;

// Workbook relationships: rId1 names the worksheet and rId2 the shared strings. Targets resolve
// against the xl/ folder, so "sharedStrings.xml" is the part stored as xl/sharedStrings.xml; the
// error cases name it that way.
const char* const WorkbookRels =
    R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="t/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
// One sheet whose r:id points at rId1, so sheet 0 is the worksheet relationship above.
const char* const Workbook = R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)";
// Two shared items: index 0 reads "Kino" and index 1 reads "Gruppa krovi". Cases that drop
// uniqueCount still load or fail by the items actually present.
const char* const Strings = R"(<sst uniqueCount="2"><si><t>Kino</t></si><si><t>Gruppa krovi</t></si></sst>)";

// Wraps the given rows in worksheet and sheetData, so each case writes only its rows.
std::string Sheet(const std::string& rows)
{
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// A1 uses shared index 0 and B1 uses index 1, so the package loads only if both indices resolve. A
// loaded case then checks A1 for "Kino".
const std::string TwoShared = Sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)");

// A small valid package with some parts replaced (an empty text leaves the part out).
catalog::MemoryParts Package(const std::map<std::string, std::string>& changes = {})
{
    // Base package: the root relationships lead to xl/workbook.xml, which finds its sheet and
    // shared strings through its own relationships part.
    std::map<std::string, std::string> parts = {
        {"_rels/.rels",
         R"(<Relationships><Relationship Id="r" Type="t/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", Workbook},
        {"xl/_rels/workbook.xml.rels", WorkbookRels},
        {"xl/worksheets/sheet1.xml", TwoShared},
        {"xl/sharedStrings.xml", Strings},
    };
    // A change overwrites or adds a part by name. An empty text stays in the map here so the next
    // loop can leave it out.
    for (const auto& [name, bytes] : changes)
        parts[name] = bytes;
    catalog::MemoryParts out;
    // Empty parts are skipped, which is how a case removes a part. For example,
    // {"xl/sharedStrings.xml", ""} keeps rId2 naming a part that is not in the package.
    for (auto& [name, bytes] : parts)
        if (!bytes.empty())
            out.Add(name, bytes);
    return out;
}

// Concatenates piece the given number of times; zero times gives an empty string. Used to put
// element counts just at or just above a limit.
std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct PackageCase
{
    const char* Name;
    std::map<std::string, std::string> Changes;
    std::string Reason; // start of the reason line (UTF-8); empty: the package loads
};

// Limits small enough for a handful of elements to cross them: 5 sheets exceed 4, 2 + 7 = 9 string
// items exceed 8, and 5000-byte tokens exceed 4096.
catalog::XlsxLimits SmallLimits()
{
    catalog::XlsxLimits limits;
    limits.Sheets = 4;
    limits.StringItems = 8;
    limits.XmlToken = 4096;
    return limits;
}

// Each damage that used to load as blank cells or an arbitrary sheet, and each limit, against the
// package without it.
TEST(XlsxPackage, DamageAndExcessAreErrorsWithTheirReason)
{
    // 5000 bytes: above the 4096-byte token limit of SmallLimits but small for every other check.
    const std::string longText = std::string(5000, 'x');
    // Cases with an empty Reason must load. The at-limit case shows that the limit itself is
    // allowed. The 10000 blanks and newlines between elements load too, so such runs are not held
    // to the token limit. The attribute of '>' characters must still read as one long value rather
    // than ending the tag early.
    const std::vector<PackageCase> cases = {
        {"well_formed", {}, ""},
        {"comment_pi_and_cdata_below_the_token_limit",
         {{"xl/worksheets/sheet1.xml",
           "<?xml version=\"1.0\"?><!-- a - b --><?pi x?>" +
               Sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="str"><v><![CDATA[a<b>]]></v></c></row>)")}},
         ""},
        {"shared_strings_named_but_missing", {{"xl/sharedStrings.xml", ""}}, "В книге нет части: xl/sharedStrings.xml"},
        {"no_shared_strings_relationship",
         {{"xl/_rels/workbook.xml.rels",
           R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
          {"xl/sharedStrings.xml", ""}},
         "Ячейка ссылается на строку, которой нет в книге: A1"},
        {"fewer_items_than_cells_use",
         {{"xl/sharedStrings.xml", "<sst><si><t>Kino</t></si></sst>"}},
         "Ячейка ссылается на строку, которой нет в книге: B1"},
        {"index_not_a_number",
         {{"xl/worksheets/sheet1.xml", Sheet(R"(<row><c t="s"><v>0</v></c><c t="s"><v>x1</v></c></row>)")}},
         "Ячейка ссылается на строку, которой нет в книге: B1"},
        {"worksheet_pointing_at_the_shared_strings",
         {{"xl/_rels/workbook.xml.rels",
           R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target="sharedStrings.xml"/>)"
           R"(<Relationship Id="rId2" Type="t/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"}},
         "Лист книги указывает на часть другого вида: xl/sharedStrings.xml"},
        {"relationship_id_twice",
         {{"xl/_rels/workbook.xml.rels",
           R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target="worksheets/sheet1.xml"/>)"
           R"(<Relationship Id="rId1" Type="t/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"}},
         "Связь с одним идентификатором указана дважды: xl/_rels/workbook.xml.rels"},
        {"sheets_above_the_limit",
         {{"xl/workbook.xml",
           "<workbook><sheets>" + Repeat(R"(<sheet name="S" id="rId1"/>)", 5) + "</sheets></workbook>"}},
         "В части книги больше элементов, чем бывает в книге: xl/workbook.xml"},
        {"sheets_at_the_limit",
         {{"xl/workbook.xml",
           "<workbook><sheets>" + Repeat(R"(<sheet name="S" id="rId1"/>)", 4) + "</sheets></workbook>"}},
         ""},
        {"string_items_above_the_limit",
         {{"xl/sharedStrings.xml",
           "<sst><si><t>Kino</t></si><si><t>Gruppa krovi</t></si>" + Repeat("<si/>", 7) + "</sst>"}},
         "В части книги больше элементов, чем бывает в книге: xl/sharedStrings.xml"},
        {"long_attribute",
         {{"xl/workbook.xml", R"(<workbook a=")" + longText + R"("/>)"}},
         "В части книги значение длиннее"},
        {"long_comment",
         {{"xl/sharedStrings.xml", "<!--" + longText + "-->" + Strings}},
         "В части книги значение длиннее"},
        {"long_processing_instruction",
         {{"xl/worksheets/sheet1.xml", "<?pi " + longText + "?>" + TwoShared}},
         "В части книги значение длиннее"},
        {"long_text",
         {{"xl/sharedStrings.xml", "<sst><si><t>" + longText + "</t></si><si><t>b</t></si></sst>"}},
         "В части книги значение длиннее"},
        {"long_cdata",
         {{"xl/sharedStrings.xml", "<sst><si><t><![CDATA[" + longText + "]]></t></si><si><t>b</t></si></sst>"}},
         "В части книги значение длиннее"},
        {"long_run_of_blanks_between_elements",
         {{"xl/worksheets/sheet1.xml", "<worksheet>" + std::string(5000, ' ') + "<sheetData>" +
                                           std::string(5000, '\n') +
                                           R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)"}},
         ""},
        {"attribute_full_of_closing_brackets",
         {{"xl/worksheets/sheet1.xml", R"(<worksheet a=")" + std::string(5000, '>') + R"("/>)"}},
         "В части книги значение длиннее"},
    };
    // Each case reads sheet 0 with the program's column cap and the tightened limits.
    for (const PackageCase& c : cases) {
        const auto data = catalog::ReadXlsxParts(Package(c.Changes), 0, catalog::WorkbookColumnCap, SmallLimits());
        if (c.Reason.empty()) {
            // On an unexpected failure the case name and its reason, converted to UTF-8, show what
            // went wrong.
            ASSERT_TRUE(data) << c.Name << ": " << text::Cp1251ToUtf8(data.error().Detail);
            const catalog::CatalogTable table = catalog::SheetToTable(*data, text::RussianFormats());
            // Cell takes column then row, both from 1, so (1, 1) is A1; "Kino" proves shared index
            // 0 resolved through the relationships.
            EXPECT_EQ(table.Cell(1, 1), "Kino") << c.Name;
            continue;
        }
        ASSERT_FALSE(data) << c.Name;
        // Every damage and every excess is reported as BadFormat rather than as an open or memory
        // error.
        EXPECT_EQ(data.error().Code, ErrorCode::BadFormat) << c.Name;
        const std::string detail = text::Cp1251ToUtf8(data.error().Detail);
        // rfind at position 0 returns 0 only when the detail starts with the header line, a
        // newline and then the case's Reason. Reason only has to be a prefix of the reason line,
        // so the token cases match whatever length figure follows.
        EXPECT_EQ(detail.rfind("Ошибка при загрузке файла (XLSX READ)!\n" + c.Reason, 0), 0u)
            << c.Name << ": " << detail;
    }
}

// In a 1904-based workbook dates move to the program's day numbers; durations and cells whose
// style is no index stay as stored.
TEST(XlsxPackage, Only1904DatesMove)
{
    // Style indices 0 to 4 map to number formats 14, 164 ([h]:mm), 46, 165 (a date with time) and
    // 0. The shared strings part is dropped, along with its relationship, so the sheet holds only
    // numbers.
    const auto parts = Package({
        {"xl/workbook.xml", R"(<workbook xmlns:r="r"><workbookPr date1904="1"/><sheets><sheet name="S" r:id="rId1"/>)"
                            R"(</sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId3" Type="t/styles" Target="styles.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml", ""},
        {"xl/styles.xml", R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="[h]:mm"/>)"
                          R"(<numFmt numFmtId="165" formatCode="dd/mm/yyyy hh:mm"/></numFmts><cellXfs>)"
                          R"(<xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="46"/><xf numFmtId="165"/>)"
                          R"(<xf numFmtId="0"/></cellXfs></styleSheet>)"},
        {"xl/worksheets/sheet1.xml",
         Sheet(R"(<row r="1"><c r="A1"><v>1.5</v></c><c r="B1" s="1"><v>1.5</v></c><c r="C1" s="2"><v>1.5</v></c>)"
               R"(<c r="D1" s="3"><v>1.5</v></c><c r="E1" s="4"><v>1.5</v></c><c r="F1" s="-1"><v>1.5</v></c>)"
               R"(<c r="G1" s="x"><v>1.5</v></c></row>)")},
    });
    // Default column cap and limits; only sheet 0 is read.
    const auto data = catalog::ReadXlsxParts(parts, 0);
    ASSERT_TRUE(data) << text::Cp1251ToUtf8(data.error().Detail);
    // Cells come in sheet order A1 to G1. A1 has no s, so it takes style 0, a date: 1.5 + 1462 =
    // 1463.5. D1 (style 3, a date with time) moves the same way. B1, C1, E1 and the s="-1" and
    // s="x" cells keep 1.5.
    std::vector<double> numbers;
    for (const catalog::WorkbookCell& cell : data->Sheet.Cells)
        numbers.push_back(cell.Number);
    // No style is style 0, a date; [h]:mm and the built-in [h]:mm:ss are durations.
    EXPECT_EQ(numbers, (std::vector<double>{1463.5, 1.5, 1.5, 1463.5, 1.5, 1.5, 1.5}));
}

// Records what the handler is told, to compare parses fed in different blocks.
class Recorder final : public catalog::XmlHandler
{
  public:
    // A flat trace of start tags with name=value pairs, end tags and raw text. Text delivered in
    // several calls concatenates, so the trace does not depend on where a block boundary splits
    // the text.
    std::string Events;
    // Attribute values are recorded as the handler receives them, so entity decoding and quote
    // handling show in the trace.
    void StartElement(std::string_view name, const std::vector<catalog::XmlAttribute>& attributes) override
    {
        Events += "<" + std::string(name);
        for (const auto& a : attributes)
            Events += " " + std::string(a.Name) + "=" + std::string(a.Value);
        Events += ">";
    }
    // A self-closing element records both its start and its end here.
    void EndElement(std::string_view name) override { Events += "</" + std::string(name) + ">"; }
    void Text(std::string_view text) override { Events += text; }
};

TEST(XmlStream, BlocksOfAnySizeGiveTheSameEvents)
{
    // Each construct that is hard to split sits in one document. The comment contains "->" and " -
    // ", the processing instruction contains '?', attribute x holds '>', attribute y holds a
    // quote, the CDATA ends in "]]" before its closing "]]>", there is an entity and an empty
    // comment.
    const std::string document =
        "<?xml version=\"1.0\"?><!-- c -> - --><?pi a?b ?><a x='1>2' y=\"'\"><![CDATA[<]]]]>t&amp;ext<b/>"
        "<!---->tail</a>";
    Recorder whole;
    // Token limit of 64 bytes for the whole parse; the prolog, comments and processing instruction
    // give no events.
    ASSERT_EQ(catalog::ParseXml(document, whole, 64), catalog::XmlStream::Status::Ok);
    // x keeps its '>' and y its quote. The CDATA gives "<]]" and &amp; gives '&', so the text
    // reads "<]]t&ext". <b/> gives a start and an end.
    EXPECT_EQ(whole.Events, "<a x=1>2 y='><]]t&ext<b></b>tail</a>");
    // Block sizes of 1, 2, 3 and 7 cut every delimiter at a different place; size 1 splits each
    // "]]>", "-->" and "?>".
    for (std::size_t block : {1u, 2u, 3u, 7u}) {
        Recorder pieces;
        catalog::XmlStream stream(pieces, 64);
        auto status = catalog::XmlStream::Status::Ok;
        // Feed with false means more input follows. The loop stops at the first status other than
        // Ok, so a failure is not hidden by later blocks.
        for (std::size_t at = 0; at < document.size() && status == catalog::XmlStream::Status::Ok; at += block)
            status = stream.Feed(std::string_view(document).substr(at, block), false);
        if (status == catalog::XmlStream::Status::Ok)
            status = stream.Feed({}, true);
        EXPECT_EQ(status, catalog::XmlStream::Status::Ok) << block;
        EXPECT_EQ(pieces.Events, whole.Events) << block;
    }
    // The same document with a token one byte too long for the limit.
    Recorder tight;
    // 65 bytes of text is one over the limit of 64 and gives TooLong; 64 bytes gives Ok, so the
    // limit is inclusive.
    EXPECT_EQ(catalog::ParseXml("<a>" + std::string(65, 'x') + "</a>", tight, 64), catalog::XmlStream::Status::TooLong);
    Recorder fits;
    EXPECT_EQ(catalog::ParseXml("<a>" + std::string(64, 'x') + "</a>", fits, 64), catalog::XmlStream::Status::Ok);
}

} // namespace
