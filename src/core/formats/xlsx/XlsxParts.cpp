/*
 * Helpers shared by the .xlsx reader for building read errors, streaming a package part through an
 * XML handler, and decoding the values found in parts. Errors carry a Windows-1251 detail made of
 * a fixed heading, a reason and the part name, and leave the path empty. ParsePart feeds a part
 * block by block and turns a failed read or a parser status into such an error. The decoders turn
 * attribute values, _xHHHH_ escapes, UTF-8 texts, cell references, numbers, ISO dates and error
 * names into the program's forms.
 */
#include "core/formats/xlsx/XlsxParts.h"

#include "core/formats/xlsx/XlsxReader.h"
#include "core/text/Cp1251.h"
#include "core/text/TextDecoding.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvantis::catalog::xlsx {

Error ReadError(ErrorCode code, std::string_view reason, std::string_view part)
{
    // The path field stays empty. The part name, when given, follows the reason after a space,
    // converted from UTF-8 to Windows-1251.
    std::string detail(texts::XlsxReadError);
    detail += '\n';
    detail += reason;
    if (!part.empty()) {
        detail += ' ';
        detail += text::Utf8ToCp1251(part);
    }
    return Error{code, {}, std::move(detail)};
}

namespace {

// The error for a part that could not be read whole.
Error PartError(PackageParts::ReadStatus status, std::string_view part)
{
    switch (status) {
    case PackageParts::ReadStatus::Missing:
        return ReadError(ErrorCode::BadFormat, texts::XlsxPartMissing, part);
    case PackageParts::ReadStatus::TooLarge:
        return ReadError(ErrorCode::BadFormat, texts::XlsxPartTooLarge, part);
    // Done, Stopped and Damaged all fall through to the damaged-part message.
    case PackageParts::ReadStatus::Done:
    case PackageParts::ReadStatus::Stopped:
    case PackageParts::ReadStatus::Damaged:
        break;
    }
    return ReadError(ErrorCode::BadFormat, texts::XlsxPartDamaged, part);
}

Error XmlError(XmlStream::Status status, std::string_view part)
{
    const std::string_view reason = status == XmlStream::Status::Doctype   ? texts::XlsxPartDoctype
                                    : status == XmlStream::Status::TooLong ? texts::XlsxValueTooLong
                                                                           : texts::XlsxPartNotXml;
    return ReadError(ErrorCode::BadFormat, reason, part);
}

} // namespace

// Streams a part through an XML handler. The parse stops at the first error of either kind.
std::optional<Error> ParsePart(const PackageParts& zip, std::string_view part, std::uint64_t limit,
                               std::size_t maxToken, XmlHandler& handler)
{
    XmlStream stream(handler, maxToken);
    XmlStream::Status xml = XmlStream::Status::Ok;
    // The callback returns false once the parser reports an error. That makes the read stop early
    // with Stopped and leaves the error in xml.
    const PackageParts::ReadStatus read = zip.Read(part, limit, [&](std::string_view block) {
        xml = stream.Feed(block, false);
        return xml == XmlStream::Status::Ok;
    });
    // Only a complete read gets the final feed, which lets the parser finish and check the end of
    // the document.
    if (read == PackageParts::ReadStatus::Done)
        xml = stream.Feed({}, true);
    else if (read != PackageParts::ReadStatus::Stopped)
        return PartError(read, part);
    // Reports both an error that stopped the read and one from the final feed.
    if (xml != XmlStream::Status::Ok)
        return XmlError(xml, part);
    return std::nullopt;
}

std::string_view Attribute(const std::vector<XmlAttribute>& attributes, std::string_view name) noexcept
{
    // The first match wins, and an absent attribute and an empty one both give an empty view.
    for (const XmlAttribute& a : attributes)
        if (a.Name == name)
            return a.Value;
    return {};
}

bool IsTrue(std::string_view value) noexcept
{
    // Only these two spellings count as true, so "TRUE" and "0" are both false.
    return value == "1" || value == "true";
}

// "_xHHHH_" stands for the character HHHH in workbook strings (how control characters such as a
// carriage return are stored); "_x005F_" escapes a literal underscore.
std::string UnescapeCharacters(std::string_view text)
{
    if (text.find("_x") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned value = 0;
        // A match needs '_', 'x', exactly four hex digits and '_' in seven characters, so
        // "A_x000D_B" becomes A, a carriage return, B. Anything else, such as "_x12G4_", is copied
        // one character at a time.
        if (text[i] == '_' && i + 7 <= text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
            std::from_chars(text.data() + i + 2, text.data() + i + 6, value, 16).ptr == text.data() + i + 6) {
            text::AppendUtf8(out, static_cast<char32_t>(value));
            i += 7;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

// A workbook string (UTF-8 from the XML parser) as Windows-1251; lost tells whether a character
// became '?'.
std::string ToProgramText(std::string_view utf8, bool& lost)
{
    // Most catalogue texts are plain ASCII without escapes: the same bytes in Windows-1251.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
        utf8.find("_x") == std::string_view::npos) {
        lost = false;
        return std::string(utf8);
    }
    // count receives the number of characters that could not be represented.
    std::size_t count = 0;
    std::string out = text::DecodeToCp1251(UnescapeCharacters(utf8), text::TextEncoding::Utf8, count);
    lost = count > 0;
    return out;
}

// "B12" -> column 1, row 11 (0-based). False for a malformed reference or one beyond the sheet.
bool ParseCellReference(std::string_view ref, std::uint32_t& col, std::uint32_t& row) noexcept
{
    std::size_t i = 0;
    std::uint64_t column = 0;
    // Only uppercase letters are read. Accumulation stops once the value passes the limit, so long
    // runs of letters or digits cannot overflow, and the check below rejects them.
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && column <= XlsxMaxColumns)
        column = column * 26 + static_cast<std::uint64_t>(ref[i++] - 'A' + 1);
    std::uint64_t number = 0;
    // digits holds where the letters end: 0 means there are no letters and ref.size() means there
    // are no digits, and both are rejected. For "B12", B gives 2 and the number is 12, so col is 1
    // and row 11. "A0" fails on the zero row.
    const std::size_t digits = i;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && number <= XlsxMaxRows)
        number = number * 10 + static_cast<std::uint64_t>(ref[i++] - '0');
    if (i != ref.size() || digits == 0 || digits == ref.size() || column > XlsxMaxColumns || number == 0 ||
        number > XlsxMaxRows)
        return false;
    col = static_cast<std::uint32_t>(column - 1);
    row = static_cast<std::uint32_t>(number - 1);
    return true;
}

std::optional<double> ParseNumber(std::string_view text) noexcept
{
    // Leading spaces and plus signs, and trailing spaces, are dropped, so " +1.5 " gives 1.5.
    while (!text.empty() && (text.front() == ' ' || text.front() == '+'))
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole remaining text must parse. Out-of-range values, infinities and NaN give nullopt.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Day number (1900 system) of an ISO 8601 date and time "yyyy-mm-dd[Thh:mm[:ss[.fff]]]", or a
// bare time "hh:mm:ss".
std::optional<double> ParseIsoDate(std::string_view text) noexcept
{
    // number reads exactly width characters as an int. It fails if they run past the text or do
    // not all parse.
    const auto number = [&](std::size_t at, std::size_t width, int& out) {
        return at + width <= text.size() &&
               std::from_chars(text.data() + at, text.data() + at + width, out).ptr == text.data() + at + width;
    };
    double day = 0;
    std::size_t timeAt = 0;
    int y = 0, m = 0, d = 0;
    // Without a leading date, timeAt stays 0 and the whole text is read as a time.
    if (number(0, 4, y) && text.size() >= 10 && text[4] == '-' && number(5, 2, m) && text[7] == '-' &&
        number(8, 2, d)) {
        if (m < 1 || m > 12 || d < 1 || d > 31)
            return std::nullopt;
        // Days from civil (proleptic Gregorian), counted from 30 December 1899.
        const int yy = y - (m <= 2 ? 1 : 0);
        const int era = (yy >= 0 ? yy : yy - 399) / 400;
        const int yoe = yy - era * 400;
        const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        day = static_cast<double>(era) * 146097 + doe - 719468 + 25569;
        if (text.size() == 10)
            return day;
        if (text[10] != 'T')
            return std::nullopt;
        timeAt = 11;
    }
    int h = 0, mi = 0;
    double s = 0;
    // Hours and minutes take two digits each with a colon between them. Seconds are optional and
    // may have a fraction.
    if (!number(timeAt, 2, h) || timeAt + 5 > text.size() || text[timeAt + 2] != ':' || !number(timeAt + 3, 2, mi))
        return std::nullopt;
    std::size_t rest = timeAt + 5;
    if (rest < text.size() && text[rest] == ':') {
        const char* begin = text.data() + rest + 1;
        const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), s);
        if (ec != std::errc())
            return std::nullopt;
        rest = static_cast<std::size_t>(end - text.data());
    }
    // Only "Z" may follow, so an offset such as "+02:00" makes the text invalid.
    if (rest < text.size() && text.substr(rest) != "Z")
        return std::nullopt;
    // "2000-01-01T12:00" gives 36526.5, and the bare time "06:00:00" gives 0.25.
    return day + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

std::uint8_t ErrorCodeOf(std::string_view text) noexcept
{
    static constexpr std::pair<std::string_view, std::uint8_t> Codes[] = {
        {"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F}, {"#REF!", 0x17},
        {"#NAME?", 0x1D}, {"#NUM!", 0x24},   {"#N/A", 0x2A},
    };
    for (const auto& [name, code] : Codes)
        if (name == text)
            return code;
    // Any unknown name gets the same code as "#N/A".
    return 0x2A;
}

} // namespace orvantis::catalog::xlsx
