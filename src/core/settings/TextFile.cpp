/*
 * Turns raw file bytes into Windows-1251 text and lines, and writes whole files, reporting every
 * failure as an Error that names the path. A read goes ReadWholeFile, then DecodeTextFile or
 * DecodeListFile, then SplitLines. DecodeListFile hands marked files to DecodeTextFile, so both
 * read a file with a byte-order mark the same way. Writing is handed whole to
 * io::ReplaceFileContents.
 */
#include "core/settings/TextFile.h"

#include "core/io/FileRead.h"
#include "core/io/FileReplace.h"
#include "core/text/Cp1251.h"
#include "core/text/TextDecoding.h"
#include "core/text/Texts.h"

#include <optional>
#include <system_error>

namespace orvantis::settings {

namespace {

// Detail is the message, one space, then the path run through Utf8ToCp1251; the path field keeps
// path.string() unconverted.
Error FileError(ErrorCode code, std::string_view message, const std::filesystem::path& path)
{
    std::string detail(message);
    detail += ' ';
    detail += text::Utf8ToCp1251(path.string());
    return Error{code, path.string(), std::move(detail)};
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Stopping at i + 1 drops an odd trailing byte: 5 bytes give 2 code units, and byte 4 is
    // ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Little-endian puts the second byte high: bytes 41 04 give 0x0441, and with bigEndian
        // they give 0x4104.
        units.push_back(bigEndian ? static_cast<char16_t>((first << 8) | second)
                                  : static_cast<char16_t>((second << 8) | first));
    }
    return units;
}

} // namespace

Result<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    std::optional<std::string> bytes = io::ReadRegularFile(path);
    if (!bytes)
        return FileError(ErrorCode::CannotOpen, texts::CannotOpenFile, path);
    return std::move(*bytes);
}

std::string DecodeTextFile(std::string_view bytes)
{
    // substr on a shorter text just returns what is there, so empty or one-byte input compares
    // unequal and falls through to the raw copy.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return text::Utf8ToCp1251(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return text::Utf16ToCp1251(Utf16FromBytes(bytes.substr(2), false));
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return text::Utf16ToCp1251(Utf16FromBytes(bytes.substr(2), true));
    return std::string(bytes);
}

std::string DecodeListFile(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF" || bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        return DecodeTextFile(bytes);
    // No mark: valid UTF-8 with a non-ASCII character is UTF-8, as for a .csv catalogue (a
    // Windows-1251 text almost never reads as valid UTF-8).
    text::Utf8Scan scan;
    scan.Feed(bytes);
    scan.Finish();
    // Pure ASCII fails this test, but it is returned byte for byte either way, so nothing is lost.
    if (scan.IsUtf8Text())
        return text::Utf8ToCp1251(bytes);
    return std::string(bytes);
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF counts as one terminator: "a\r\n\nb" gives "a", "" and "b". When the last
        // terminator ends the text, start reaches size and the loop ends without adding an empty
        // line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

Result<Done> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    // The shared safe replace; whatever kept it from writing, the user is told the file's name.
    if (auto written = io::ReplaceFileContents(path, bytes); !written)
        return FileError(ErrorCode::CannotWrite, texts::CannotWriteFile, path);
    return Done{};
}

} // namespace orvantis::settings
