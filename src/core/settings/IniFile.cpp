/*
 * Parses INI bytes into a list of sections. Each section holds its header line and its lines, and
 * each line keeps its raw text plus a key and value when it is "key=value". Value and SetValue
 * both locate keys through FindKey. Text writes the headers and raw lines back in order, so lines
 * that were not edited come out as they were read. Parse always starts with a headerless section
 * for the lines before the first header; FindKey never matches that section. Load and Save wrap
 * Parse and Text with reading a file and writing one atomically.
 */
#include "core/settings/IniFile.h"

#include "core/settings/TextFile.h"
#include "core/text/Cp1251.h"

#include <algorithm>

namespace orvantis::settings {

namespace {

// Carriage return and line feed are not counted as blanks, so Trim never strips them.
bool IsBlank(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) noexcept
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A pair is stripped only when the value has at least two characters and both ends carry the same
// quote: "'a'" gives a, while a value opening with a double quote and closing with a single quote
// stays as it is, and so does a lone quote.
std::string_view Unquoted(std::string_view value) noexcept
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Each CR and each LF becomes one space, so the value cannot spill onto a new line of Raw:
// "a\r\nb" becomes "a" and "b" with two spaces between them.
std::string WithoutLineBreaks(std::string_view value)
{
    std::string clean(value);
    std::replace(clean.begin(), clean.end(), '\r', ' ');
    std::replace(clean.begin(), clean.end(), '\n', ' ');
    return clean;
}

// The text to write after "key=" so that reading gives value back: reading trims blanks and drops
// one pair of matching quotes, so a value with blanks at an end (a folder named "Music ") or in
// quotes of its own is written inside double quotes.
std::string WrittenForm(const std::string& value)
{
    // A changed size from Unquoted means reading would strip a pair of quotes; for example 'x' in
    // single quotes is written wrapped in double quotes, and reading then drops only the outer
    // pair.
    const bool blankEnd = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    if (blankEnd || Unquoted(value).size() != value.size())
        return '"' + value + '"';
    return value;
}

} // namespace

IniFile IniFile::Parse(std::string_view bytes)
{
    IniFile ini;
    // Index 0 has HasHeader false, so FindKey and SetValue's section search skip it; its lines are
    // only ever written back.
    ini.m_sections.emplace_back(); // lines before the first section
    for (std::string& raw : SplitLines(DecodeTextFile(bytes))) {
        // line is a view into raw, so raw is moved into Header or Raw only after the last use of
        // line.
        const std::string_view line = Trim(raw);
        if (!line.empty() && line.front() == '[') {
            // Because rfind takes the last ']', "[a]b]" names a]b; close is at least 1 here, and
            // "[]" gives an empty name.
            const std::size_t close = line.rfind(']');
            // Windows reads up to the last ']'; a header without one still names a section.
            const std::string_view name = close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
            Section& section = ini.m_sections.emplace_back();
            section.Name = std::string(Trim(name));
            section.HasHeader = true;
            section.Header = std::move(raw);
            continue;
        }
        Line entry;
        // Lines starting with ';', and lines without '=', are kept with an empty Key and are never
        // found.
        const std::size_t equals = line.find('=');
        if (!line.empty() && line.front() != ';' && equals != std::string_view::npos) {
            entry.Key = std::string(Trim(line.substr(0, equals)));
            // A line such as "=x" gets an empty Key, and its Value stays empty.
            if (!entry.Key.empty())
                entry.Value = std::string(Unquoted(Trim(line.substr(equals + 1))));
        }
        entry.Raw = std::move(raw);
        ini.m_sections.back().Lines.push_back(std::move(entry));
    }
    return ini;
}

IniFile IniFile::Load(const std::filesystem::path& path)
{
    const Result<std::string> bytes = ReadWholeFile(path);
    // A failed read gives the same result as an empty file: one headerless section with no lines.
    return bytes ? Parse(*bytes) : Parse({});
}

// Returns the first match in file order; if the first section of that name lacks the key, later
// sections of the same name are searched too.
std::optional<IniFile::Position> IniFile::FindKey(std::string_view section, std::string_view key) const
{
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& candidate = m_sections[s];
        if (!candidate.HasHeader || !text::EqualsIgnoreCase(candidate.Name, section))
            continue;
        for (std::size_t l = 0; l < candidate.Lines.size(); ++l) {
            const Line& line = candidate.Lines[l];
            if (!line.Key.empty() && text::EqualsIgnoreCase(line.Key, key))
                return Position{s, l};
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    const std::optional<Position> found = FindKey(section, key);
    if (!found)
        return std::nullopt;
    return m_sections[found->SectionIndex].Lines[found->LineIndex].Value;
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    // The same cleaned text becomes the stored Value and the basis of the written form.
    const std::string clean = WithoutLineBreaks(value);
    if (const std::optional<Position> found = FindKey(section, key)) {
        Line& line = m_sections[found->SectionIndex].Lines[found->LineIndex];
        line.Value = clean;
        // Raw is rebuilt from the key as it was spelled in the file, so the line's old spacing
        // around '=' is not kept.
        line.Raw = line.Key + "=" + WrittenForm(clean);
        return;
    }
    // The key is trimmed as reading would trim it, so the added line reads back under the same
    // name.
    const std::string keyText(Trim(key));
    Line line{keyText + "=" + WrittenForm(clean), keyText, clean};
    for (Section& candidate : m_sections) {
        if (!candidate.HasHeader || !text::EqualsIgnoreCase(candidate.Name, section))
            continue;
        // After the last key of the section, so that blank lines before the next section stay there.
        auto last = std::find_if(candidate.Lines.rbegin(), candidate.Lines.rend(),
                                 [](const Line& l) { return !l.Key.empty(); });
        // base() of the reverse iterator points just past the last keyed line: for the lines
        // "a=1", blank, ";c" the new line goes in at index 1; with no keyed line at all it goes
        // first.
        candidate.Lines.insert(last.base(), std::move(line));
        return;
    }
    if (!m_sections.empty()) {
        const Section& previous = m_sections.back();
        // The file counts as empty only when the headerless section is the only one and holds no
        // lines; then no separating blank line is added.
        const bool fileEmpty = m_sections.size() == 1 && previous.Lines.empty();
        const bool endsBlank = !previous.Lines.empty() && Trim(previous.Lines.back().Raw).empty();
        if (!fileEmpty && !endsBlank)
            m_sections.back().Lines.push_back(Line{});
    }
    Section& added = m_sections.emplace_back();
    added.Name = std::string(Trim(section));
    added.HasHeader = true;
    // The header is built from the trimmed name, so Name and Header agree.
    added.Header = "[" + added.Name + "]";
    added.Lines.push_back(std::move(line));
}

std::string IniFile::Text() const
{
    std::string out;
    for (const Section& section : m_sections) {
        // Every header and line, the last included, ends with CR LF.
        if (section.HasHeader)
            out += section.Header + "\r\n";
        for (const Line& line : section.Lines)
            out += line.Raw + "\r\n";
    }
    return out;
}

Result<Done> IniFile::Save(const std::filesystem::path& path) const
{
    return WriteFileAtomically(path, Text());
}

} // namespace orvantis::settings
