// .csv catalogues in UTF-8 and UTF-16: converted on loading; Windows-1251 files as before.

#include "core/formats/csv/CsvEncoding.h"

#include "core/formats/CatalogFile.h"
#include "core/formats/csv/CsvReader.h"
#include "core/text/Cp1251.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

namespace catalog = orvantis::catalog;
namespace text = orvantis::text;
namespace support = orvantis::testing;
using text::TextEncoding;
using namespace std::string_view_literals;

std::string Utf16Le(std::string_view utf8, bool bom)
{
    std::string out = bom ? std::string("\xFF\xFE") : std::string();
    for (const char c : text::Utf8ToCp1251(utf8)) {
        const char32_t cp = text::ToUnicode(c);
        out.push_back(static_cast<char>(cp & 0xFF));
        out.push_back(static_cast<char>(cp >> 8));
    }
    return out;
}

std::string Utf16Be(std::string_view utf8)
{
    std::string out("\xFE\xFF");
    for (const char c : text::Utf8ToCp1251(utf8)) {
        const char32_t cp = text::ToUnicode(c);
        out.push_back(static_cast<char>(cp >> 8));
        out.push_back(static_cast<char>(cp & 0xFF));
    }
    return out;
}

constexpr std::string_view Catalogue = "Исполнитель;Альбом;Битрейт\r\nКино;Группа крови (1988);320\r\n"
                                       "\"Ария\";\"Герой \"\"асфальта\"\"\";192\r\n";

struct EncodingCase
{
    std::string Name;
    std::string Bytes;
    TextEncoding Encoding;
    std::size_t Lost;
};

std::vector<EncodingCase> EncodingCases()
{
    const std::string utf8(Catalogue);
    return {
        {"utf8_with_mark", "\xEF\xBB\xBF" + utf8, TextEncoding::Utf8, 0},
        {"utf8_without_mark", utf8, TextEncoding::Utf8, 0},
        {"utf16le_with_mark", Utf16Le(Catalogue, true), TextEncoding::Utf16Le, 0},
        {"utf16be_with_mark", Utf16Be(Catalogue), TextEncoding::Utf16Be, 0},
        {"cp1251", text::Utf8ToCp1251(Catalogue), TextEncoding::Cp1251, 0},
    };
}

class CsvEncodings : public testing::TestWithParam<EncodingCase>
{};

// Every encoding of one catalogue gives the table the Windows-1251 file gives.
TEST_P(CsvEncodings, LoadTheSameTable)
{
    const EncodingCase& c = GetParam();
    const support::TempDir dir;
    support::WriteFileBytes(dir / "c.csv", c.Bytes);
    const auto decoded = catalog::ReadCsvCatalogAnyEncoding(dir / "c.csv");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Encoding, c.Encoding);
    EXPECT_EQ(decoded->LostCharacters, c.Lost);
    const catalog::CatalogTable expected = catalog::ParseCsvCatalog(text::Utf8ToCp1251(Catalogue));
    EXPECT_EQ(support::DumpTable(decoded->Table), support::DumpTable(expected));
    EXPECT_EQ(text::Cp1251ToUtf8(decoded->Table.Cell(2, 3)), "Герой \"асфальта\"");
}

INSTANTIATE_TEST_SUITE_P(Table, CsvEncodings, testing::ValuesIn(EncodingCases()),
                         [](const auto& row) { return row.param.Name; });

// Windows-1251 files go to the .csv reader untouched: whatever bytes they hold, the table is the
// one the reader makes of them, false marks and stray UTF-8-looking pairs included.
TEST(CsvEncodings, Windows1251FilesLoadExactlyAsBefore)
{
    const std::string files[] = {
        text::Utf8ToCp1251("Кино;Сёстры\r\nАлиса;Шабаш\r\n"),
        "\xFF\xFE\xEA\xE8\xED\xEE;abc\r\n\xE0\xE1\xE2;d\r\n",        // starts with "яю"
        "\xEF\xBB\xBF\xCA\xE8\xED\xEE;\xC0\xEB\xFC\xE1\xEE\xEC\r\n", // starts with "п»ї"
        "\xD1\xB8;x\r\n\xD1\xEB;y",                                  // "Сё" reads as UTF-8, "Сл" does not
        "plain ascii,only\r\n\x1A\xD0\x9A",                          // Ctrl+Z, then UTF-8 bytes
        std::string("\0a;b\r\n", 6),
        "",
    };
    const support::TempDir dir;
    for (const std::string& bytes : files) {
        support::WriteFileBytes(dir / "c.csv", bytes);
        const auto before = catalog::ReadCsvCatalog(dir / "c.csv");
        const auto now = catalog::LoadCatalogFile(dir / "c.csv", 0, text::RussianFormats());
        ASSERT_TRUE(before);
        ASSERT_TRUE(now);
        EXPECT_EQ(support::DumpTable(now->Table), support::DumpTable(*before)) << support::EscapedUtf8(bytes);
        EXPECT_EQ(now->LostCharacters, 0u);
    }
}

// Valid UTF-8 well past the first block read, then one byte that UTF-8 does not allow: the file
// is not UTF-8 after all and loads as Windows-1251, as it always did.
TEST(CsvEncodings, LateInvalidByteMakesTheWholeFileWindows1251)
{
    std::string bytes;
    while (bytes.size() < (std::size_t{3} << 20))
        bytes += "Кино;Группа крови;320\r\n";
    bytes += "\xC0\xEB\xE8\xF1\xE0;\xD8\xE0\xE1\xE0\xF8\r\n"; // "Алиса;Шабаш" in Windows-1251
    const support::TempDir dir;
    support::WriteFileBytes(dir / "c.csv", bytes);
    const auto before = catalog::ReadCsvCatalog(dir / "c.csv");
    const auto now = catalog::ReadCsvCatalogAnyEncoding(dir / "c.csv");
    ASSERT_TRUE(before);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->Encoding, TextEncoding::Cp1251);
    EXPECT_EQ(now->Table.RowCount(), before->RowCount());
    EXPECT_EQ(support::DumpTable(now->Table), support::DumpTable(*before));
}

TEST(CsvEncodings, CountsCharactersTheCodePageCannotHold)
{
    const support::TempDir dir;
    support::WriteFileBytes(dir / "c.csv", "\xEF\xBB\xBF東京事変;Motörhead\r\nbad\xFF;ok\r\n");
    const auto loaded = catalog::LoadCatalogFile(dir / "c.csv", 0, text::RussianFormats());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->LostCharacters, 5u); // four kanji and the invalid byte; ö is folded
    EXPECT_EQ(loaded->Table.Cell(1, 1), "????");
    EXPECT_EQ(loaded->Table.Cell(2, 1), "Motorhead");
    EXPECT_EQ(loaded->Table.Cell(1, 2), "bad?");
}

TEST(CsvEncodings, UnreadableFileIsTheReadersError)
{
    const support::TempDir dir;
    const auto missing = catalog::ReadCsvCatalogAnyEncoding(dir / "none.csv");
    const auto before = catalog::ReadCsvCatalog(dir / "none.csv");
    ASSERT_FALSE(missing);
    ASSERT_FALSE(before);
    EXPECT_EQ(missing.error().Code, before.error().Code);
    EXPECT_EQ(missing.error().Detail, before.error().Detail);
}

} // namespace
