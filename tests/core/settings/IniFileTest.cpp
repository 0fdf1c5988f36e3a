/*
 * Checks IniFile. Parse reads a text into sections and keys, Value looks them up ignoring case,
 * SetValue edits the parsed lines, and Text writes them back with CR LF ends. Load and Save move
 * that text to and from disk. The lookup table fixes the reading rules: trimming, quote removal,
 * first duplicate winning and tolerance of stray bytes. The other tests check that writing changes
 * only the lines it must and that every value reads back as it was set.
 */
#include "core/settings/IniFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace settings = orvantis::settings;
using namespace std::string_literals;

namespace {

struct LookupCase
{
    std::string_view Name;
    std::string File;
    std::string_view Section, Key;
    std::optional<std::string> Expected;
};

// Cases holding NUL bytes use the s suffix so the std::string keeps every byte; a plain literal
// converted to std::string would end at the first NUL.
const LookupCase LookupCases[] = {
    {"plain", "[Options]\r\nFindType=1\r\n", "Options", "FindType", "1"},
    {"names_ignore_case", "[OPTIONS]\r\nfindtype=0\r\n", "Options", "FindType", "0"},
    {"cyrillic_names_ignore_case", "[\xCE\xEF\xF6\xE8\xE8]\r\n\xCA\xEB\xFE\xF7=x\r\n", "\xEE\xEF\xF6\xE8\xE8",
     "\xEA\xEB\xFE\xF7", "x"},
    {"names_and_value_trimmed", "  [ Options ]  \r\n\t FindType \t=  1 \t\r\n", "Options", "FindType", "1"},
    {"value_loses_matching_quotes", "[S]\r\nP=\"C:\\My Music\"\r\n", "S", "P", "C:\\My Music"},
    {"single_quotes_too", "[S]\r\nP='x y'\r\n", "S", "P", "x y"},
    {"unmatched_quote_kept", "[S]\r\nP=\"abc\r\n", "S", "P", "\"abc"},
    {"first_duplicate_wins", "[S]\r\nK=first\r\nK=second\r\n", "S", "K", "first"},
    {"equals_inside_value_kept", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
    {"empty_value_is_a_value", "[S]\r\nK=\r\n", "S", "K", ""},
    {"key_outside_sections_not_read", "K=1\r\n[S]\r\n", "S", "K", std::nullopt},
    {"key_of_other_section_not_read", "[A]\r\nK=1\r\n[B]\r\n", "B", "K", std::nullopt},
    {"repeated_section_searched_too", "[S]\r\nA=1\r\n[T]\r\n[s]\r\nK=2\r\n", "S", "K", "2"},
    {"comment_is_not_a_key", "[S]\r\n;K=1\r\n", "S", "K", std::nullopt},
    {"line_without_equals_is_not_a_key", "[S]\r\nK\r\n", "S", "K", std::nullopt},
    {"lf_line_ends", "[S]\nA=1\nK=2\n", "S", "K", "2"},
    {"lone_cr_line_ends", "[S]\rA=1\rK=2", "S", "K", "2"},
    {"header_without_bracket", "[S\r\nK=3\r\n", "S", "K", "3"},
    {"utf8_bom_converted", "\xEF\xBB\xBF[S]\r\nK=\xD0\x81\r\n", "S", "K", "\xA8"},
    {"binary_bytes_around", "\x00\x01\xFF\r\n[S]\r\n\x7F\x00=\r\nK=\x01\x02\r\n"s, "S", "K", "\x01\x02"},
    {"garbage_only", "\xFF\xFE\x00[[[==]]\r\n==\r\n"s, "S", "K", std::nullopt},
    {"empty_file", "", "S", "K", std::nullopt},
};

class IniLookup : public testing::TestWithParam<LookupCase>
{};

TEST_P(IniLookup, ReadsAsThePrivateProfileFunctionsDo)
{
    const settings::IniFile ini = settings::IniFile::Parse(GetParam().File);
    EXPECT_EQ(ini.Value(GetParam().Section, GetParam().Key), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, IniLookup, testing::ValuesIn(LookupCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(IniFile, SettingAValueKeepsEveryOtherLine)
{
    // The input has bare LF ends, a comment, a blank line, a junk line and a section spelt in
    // lower case, all of which must survive the edits.
    settings::IniFile ini = settings::IniFile::Parse("; my notes\n[Other]\nX = 1\n\n[options]\nfindtype=0\n"
                                                     "Junk line\n\n[Tail]\nY=2\n");
    ini.SetValue("Options", "FindType", "1");    // existing key: in place, its spelling kept
    ini.SetValue("Options", "OpenFile", "0");    // new key: after the section's last key
    ini.SetValue("LANG", "LangFile", "Default"); // new section: at the end
    // Every line end comes out as CR LF. The new key goes right after findtype, ahead of the junk
    // line, and the new section follows a blank line at the end.
    EXPECT_EQ(ini.Text(), "; my notes\r\n[Other]\r\nX = 1\r\n\r\n[options]\r\nfindtype=1\r\nOpenFile=0\r\n"
                          "Junk line\r\n\r\n[Tail]\r\nY=2\r\n\r\n[LANG]\r\nLangFile=Default\r\n");
}

TEST(IniFile, NewFileAndLineBreaksInValues)
{
    settings::IniFile ini = settings::IniFile::Parse("");
    ini.SetValue("S", "A", "line1\r\nline2");
    ini.SetValue("S", "B", "2");
    // The CR and the LF inside the value each become a space, so the stored line holds two spaces
    // and reads back that way. A new file starts directly with its section, with no blank line
    // before it.
    EXPECT_EQ(ini.Text(), "[S]\r\nA=line1  line2\r\nB=2\r\n");
    EXPECT_EQ(settings::IniFile::Parse(ini.Text()).Value("S", "A"), "line1  line2");
}

TEST(IniFile, EveryValueReadsBackAsItWasSet)
{
    // {value, as written after "K="}: blanks at an end or quotes around it need quotes of their own.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Music", "C:\\Music"},       {"/home/me/Music ", "\"/home/me/Music \""},
        {" lead", "\" lead\""},           {"\ttab\v", "\"\ttab\v\""},
        {"\"quoted\"", "\"\"quoted\"\""}, {"'single'", "\"'single'\""},
        {"'mixed\"", "'mixed\""},         {"\"", "\""},
        {"a \"b\" c", "a \"b\" c"},       {"", ""},
    };
    // Each value is checked through the in-memory IniFile, after a Parse of its Text, and after
    // SetValue replaces the existing key. 'mixed" and a lone " have no matching pair around them,
    // so they are written bare.
    for (const auto& [value, written] : cases) {
        settings::IniFile ini;
        ini.SetValue("S", "K", value);
        EXPECT_EQ(ini.Text(), "[S]\r\nK=" + written + "\r\n") << value;
        EXPECT_EQ(ini.Value("S", "K"), value);
        EXPECT_EQ(settings::IniFile::Parse(ini.Text()).Value("S", "K"), value) << value;
        ini.SetValue("S", "K", value); // replacing an existing key writes the same form
        EXPECT_EQ(settings::IniFile::Parse(ini.Text()).Value("S", "K"), value) << value;
    }
}

TEST(IniFile, MissingFileHasNoKeysAndSaveRoundTrips)
{
    orvantis::testing::TempDir dir;
    // Loading a file that does not exist gives an IniFile with no keys rather than an error.
    EXPECT_EQ(settings::IniFile::Load(dir / "none.ini").Value("S", "K"), std::nullopt);

    settings::IniFile ini;
    ini.SetValue("S", "K", "\xCF\xF3\xF2\xFC"); // Windows-1251 text stays bytes
    ASSERT_TRUE(ini.Save(dir / "a.ini"));
    // Lookup with lower-case names finds the saved section and key, and the bytes come back
    // unchanged.
    EXPECT_EQ(settings::IniFile::Load(dir / "a.ini").Value("s", "k"), "\xCF\xF3\xF2\xFC");
}

TEST(IniFile, HugeValueReadsWhole)
{
    // A value of 1048576 bytes on one line must come back whole, so reading puts no cap on line or
    // value length.
    const std::string huge(1 << 20, 'x');
    EXPECT_EQ(settings::IniFile::Parse("[S]\nK=" + huge + "\n").Value("S", "K"), huge);
}

} // namespace
