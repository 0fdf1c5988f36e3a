#pragma once

// An INI file read and written the way the Windows private-profile functions do it: section and
// key names compared without regard to case (Windows-1251 case table), names and values trimmed
// of blanks, a value in matching quotes loses them, the first of duplicate keys wins, lines
// outside any section and lines that are neither a section nor "key=value" are kept but never
// read. Changing a value keeps every other line of the file as it was.

#include "core/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::settings {

class IniFile
{
  public:
    // Text as read from a file: any line ends (CR LF, LF, CR), a byte-order mark is honoured
    // (see DecodeTextFile). Never fails; what cannot be read is skipped.
    static IniFile Parse(std::string_view bytes);
    // A missing or unreadable file reads as a file without keys.
    static IniFile Load(const std::filesystem::path& path);

    // The value of the key in the section (Windows-1251), or nothing when the key is missing.
    // Sections of the same name are searched in file order.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Sets the value of the first such key; a missing key is added at the end of its section, a
    // missing section at the end of the file. Line breaks inside the value become blanks. A value
    // that reading would change (blanks at an end, quotes around it) is written in double quotes,
    // so it reads back as it was set.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    // The whole file, every line ended by CR LF.
    std::string Text() const;
    // Writes Text() through a temporary file (WriteFileAtomically).
    [[nodiscard]] Result<Done> Save(const std::filesystem::path& path) const;

  private:
    struct Line
    {
        std::string Raw; // as read, or as last written
        std::string Key; // empty unless the line is "key=value"
        std::string Value;
    };
    struct Section
    {
        std::string Name; // empty for the lines before the first section
        bool HasHeader = false;
        std::string Header;
        std::vector<Line> Lines;
    };

    struct Position
    {
        std::size_t SectionIndex = 0;
        std::size_t LineIndex = 0;
    };
    std::optional<Position> FindKey(std::string_view section, std::string_view key) const;

    std::vector<Section> m_sections;
};

} // namespace orvantis::settings
