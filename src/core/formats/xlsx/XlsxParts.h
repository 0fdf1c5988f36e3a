#pragma once

// Pieces shared by the readers of the parts of an .xlsx workbook (XlsxReader.cpp for the package,
// workbook, strings and styles; XlsxSheet.cpp for the sheet and its notes). Internal.

#include "core/Result.h"
#include "core/formats/xls/WorkbookReader.h"
#include "core/formats/xlsx/XmlStream.h"
#include "core/formats/xlsx/ZipArchive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::catalog::xlsx {

// "Ошибка при загрузке файла (XLSX READ)!", a line break, the reason and the part's name.
Error ReadError(ErrorCode code, std::string_view reason, std::string_view part = {});

// Streams a part through an XML handler under a size limit and a limit on the bytes of one XML
// token; the first error of either kind.
std::optional<Error> ParsePart(const PackageParts& zip, std::string_view part, std::uint64_t limit,
                               std::size_t maxToken, XmlHandler& handler);

std::string_view Attribute(const std::vector<XmlAttribute>& attributes, std::string_view name) noexcept;
bool IsTrue(std::string_view value) noexcept;

// "_xHHHH_" escapes resolved ("_x000D_" is a carriage return).
std::string UnescapeCharacters(std::string_view text);
// A workbook string (UTF-8) as Windows-1251; lost tells whether a character became '?'.
std::string ToProgramText(std::string_view utf8, bool& lost);

// "B12" -> column 1, row 11 (0-based); false for a malformed reference or one beyond the sheet.
bool ParseCellReference(std::string_view ref, std::uint32_t& col, std::uint32_t& row) noexcept;
// A number as the file stores it (C locale, optional exponent); nullopt for anything else.
std::optional<double> ParseNumber(std::string_view text) noexcept;
// Day number (1900 system, 30 December 1899 = 0) of "yyyy-mm-dd[Thh:mm[:ss[.fff]][Z]]" or "hh:mm[:ss]".
std::optional<double> ParseIsoDate(std::string_view text) noexcept;
// The error code of an error value's text ("#DIV/0!" -> 7); #N/A for an unknown text.
std::uint8_t ErrorCodeOf(std::string_view text) noexcept;

// Collects the text runs of string items (<si> in the shared strings, <is> inline, <text> of a
// note), leaving out phonetic runs.
class StringItemCollector
{
  public:
    void Start(std::string_view name)
    {
        if (name == "rPh")
            ++m_phonetic;
        else if (name == "t" && m_phonetic == 0)
            m_inText = true;
    }
    void End(std::string_view name)
    {
        if (name == "rPh" && m_phonetic > 0)
            --m_phonetic;
        else if (name == "t")
            m_inText = false;
    }
    void Text(std::string_view text)
    {
        if (m_inText)
            m_buffer.append(text);
    }
    // The item's text so far, and a fresh start.
    std::string Take()
    {
        std::string out;
        out.swap(m_buffer);
        m_inText = false;
        m_phonetic = 0;
        return out;
    }

  private:
    std::string m_buffer;
    bool m_inText = false;
    int m_phonetic = 0;
};

// Reads the cells of a worksheet part into data.Sheet (texts into data.Strings after the shared
// strings). sharedLost tells which shared strings lost characters; dateStyles which cell formats
// show dates (used only for a 1904-based workbook).
std::optional<Error> ReadSheet(const PackageParts& zip, std::string_view part, const std::vector<bool>& sharedLost,
                               const std::vector<bool>& dateStyles, bool date1904, int columnLimit, std::uint64_t limit,
                               std::size_t maxToken, WorkbookData& data);
// Reads the notes of a comments part into sheet.Notes.
std::optional<Error> ReadNotes(const PackageParts& zip, std::string_view part, std::uint64_t limit,
                               std::size_t maxToken, WorkbookSheet& sheet);

} // namespace orvantis::catalog::xlsx
