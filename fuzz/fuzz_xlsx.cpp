// The .xlsx reader on arbitrary bytes: once as a whole file (the zip container), and once as the
// XML parts of a package, cut from the input at "\n--\n" in the order workbook, workbook
// relationships, sheet, shared strings, styles, notes, sheet relationships (parts the input does
// not reach are taken from a small valid package). Then the table a side would show. Any crash,
// hang, leak or undefined behaviour is a finding; errors are expected.

#include "core/formats/xls/WorkbookTable.h"
#include "core/formats/xlsx/XlsxReader.h"
#include "core/formats/xlsx/ZipArchive.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

namespace catalog = orvantis::catalog;

constexpr std::array<std::string_view, 7> PartNames = {
    "xl/workbook.xml",
    "xl/_rels/workbook.xml.rels",
    "xl/worksheets/sheet1.xml",
    "xl/sharedStrings.xml",
    "xl/styles.xml",
    "xl/comments1.xml",
    "xl/worksheets/_rels/sheet1.xml.rels",
};

constexpr std::array<std::string_view, 7> Defaults = {
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="r"><workbookPr date1904="1"/><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)",
    R"(<Relationships><Relationship Id="rId1" Type="t/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="t/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="t/styles" Target="styles.xml"/></Relationships>)",
    R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B2" s="1"><v>36526</v></c></row></sheetData></worksheet>)",
    R"(<sst><si><t>a</t></si><si><r><t>b</t></r><rPh><t>c</t></rPh></si></sst>)",
    R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)",
    R"(<comments><authors><author>x</author></authors><commentList><comment ref="B2" authorId="0"><text><t>n</t></text></comment></commentList></comments>)",
    R"(<Relationships><Relationship Id="rId1" Type="t/comments" Target="../comments1.xml"/></Relationships>)",
};

// Small limits keep every run quick; the limits themselves are part of what is tested.
constexpr catalog::XlsxLimits Limits{1u << 20, 1u << 20, 1u << 20};

void ShowTable(const orvantis::Result<catalog::WorkbookData>& data)
{
    if (data)
        (void)catalog::SheetToTable(*data, orvantis::text::RussianFormats());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ShowTable(catalog::ReadXlsxImage(bytes, 0, catalog::WorkbookColumnCap, Limits));

    catalog::MemoryParts parts;
    parts.Add(
        "_rels/.rels",
        R"(<Relationships><Relationship Id="r" Type="t/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    std::string_view rest = bytes;
    for (std::size_t i = 0; i < PartNames.size(); ++i) {
        const std::size_t cut = rest.find("\n--\n");
        const bool given = !rest.empty() || i == 0;
        parts.Add(std::string(PartNames[i]), std::string(given ? rest.substr(0, cut) : Defaults[i]));
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 4);
    }
    for (int sheet = 0; sheet < 2; ++sheet)
        ShowTable(catalog::ReadXlsxParts(parts, sheet, catalog::WorkbookColumnCap, Limits));
    return 0;
}
