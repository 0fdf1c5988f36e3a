#include "core/io/ShellLink.h"

#include "support/ShellLinkBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace io = orvantis::io;
using orvantis::testing::BuildShortcut;
using orvantis::testing::ShortcutSpec;
using orvantis::testing::TempDir;
using orvantis::testing::WriteFileBytes;

namespace {

// ---- Parsing well-formed shortcuts ----

struct ParseCase
{
    std::string_view Name;
    ShortcutSpec Spec;
    std::string Target, Relative; // UTF-8
};

const ParseCase ParseCases[] = {
    {"local_path", ShortcutSpec().Local("C:\\Music\\cat.xls"), "C:\\Music\\cat.xls", ""},
    {"cyrillic_local_path_is_windows_1251",
     ShortcutSpec().Local(std::string("D:\\\xCA\xE0\xF2\xE0\xEB\xEE\xE3\\cat.csv")), // Каталог
     "D:\\Каталог\\cat.csv", ""},
    {"unicode_local_path_wins_over_8_bit", ShortcutSpec().Local("D:\\?\\cat.xls").LocalW(u"D:\\\u266B\\cat.xls"),
     "D:\\\u266B\\cat.xls", ""},
    {"suffix_joined_with_one_backslash", ShortcutSpec().Local("Z:\\").Suffixed("Lists\\cat.xls"), "Z:\\Lists\\cat.xls",
     ""},
    {"suffix_after_base_without_backslash", ShortcutSpec().Local("Z:\\Lists").Suffixed("cat.xls"), "Z:\\Lists\\cat.xls",
     ""},
    {"network_form_preferred", ShortcutSpec().Local("Z:\\").Net("\\\\server\\share").Suffixed("Lists\\cat.xls"),
     "\\\\server\\share\\Lists\\cat.xls", ""},
    {"unicode_network_name_and_suffix",
     ShortcutSpec().Net("\\\\server\\?").NetW(u"\\\\server\\\u266B").Suffixed("?").SuffixW(u"\u00E9.xls"),
     "\\\\server\\\u266B\\\u00E9.xls", ""},
    {"network_share_itself", ShortcutSpec().Net("\\\\server\\share"), "\\\\server\\share", ""},
    {"id_list_is_skipped", ShortcutSpec().IdList(40).Local("C:\\a.csv"), "C:\\a.csv", ""},
    {"forced_off_location_is_ignored", ShortcutSpec().Local("C:\\a.csv").NoLinkInfo().Relative(u"a.csv"), "", "a.csv"},
    {"relative_path_after_name",
     ShortcutSpec().Local("C:\\Lists\\cat.xls").Described("My catalogue").Relative(u"..\\Lists\\cat.xls"),
     "C:\\Lists\\cat.xls", "..\\Lists\\cat.xls"},
    {"relative_path_8_bit",
     ShortcutSpec().Relative(u"..\\\u00CA.xls").Ansi(), // byte 0xCA is К in Windows-1251
     "", "..\\К.xls"},
    {"only_an_id_list", ShortcutSpec().IdList(12), "", ""},
};

class ParseShortcut : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(ParseShortcut, ReadsTargetAndRelativePath)
{
    const auto link = io::ParseShellLink(BuildShortcut(GetParam().Spec));
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->Target, GetParam().Target);
    EXPECT_EQ(link->RelativePath, GetParam().Relative);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseShortcut, ::testing::ValuesIn(ParseCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// ---- Damaged shortcuts ----

std::string Patched(std::string bytes, std::size_t at, std::string_view with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

const std::string Plain = BuildShortcut(ShortcutSpec().Local("C:\\a.csv"));
constexpr std::size_t InfoAt = 0x4C;

struct DamagedCase
{
    std::string_view Name;
    std::string Bytes;
};

const DamagedCase DamagedCases[] = {
    {"empty", ""},
    {"text_file", "Artist;Album\r\n"},
    {"wrong_header_size", Patched(Plain, 0, std::string("\x4D\0\0\0", 4))},
    {"wrong_class_id", Patched(Plain, 4, "\x02")},
    {"header_cut_short", Plain.substr(0, 0x40)},
    {"id_list_past_the_end", Patched(BuildShortcut(ShortcutSpec().IdList(8)), 0x4C, std::string("\xFF\x7F", 2))},
    {"location_block_too_small", Patched(Plain, InfoAt, std::string("\x08\0\0\0", 4))},
    {"location_block_past_the_end", Patched(Plain, InfoAt, std::string("\xFF\xFF\0\0", 4))},
    {"location_header_larger_than_block", Patched(Plain, InfoAt + 4, std::string("\xFF\0\0\0", 4))},
    {"local_path_offset_outside", Patched(Plain, InfoAt + 16, std::string("\xF0\0\0\0", 4))},
    {"suffix_without_end", Patched(Plain, Plain.size() - 5, "x")},
    {"network_block_too_small",
     Patched(BuildShortcut(ShortcutSpec().Net("\\\\s\\x")), InfoAt + 0x1C, std::string("\x04\0\0\0", 4))},
    {"unicode_path_offset_outside",
     Patched(BuildShortcut(ShortcutSpec().Local("C:\\a").LocalW(u"C:\\a")), InfoAt + 28, std::string("\xFF\0\0\0", 4))},
    {"relative_path_longer_than_file",
     Patched(BuildShortcut(ShortcutSpec().Relative(u"a.csv")), 0x4C, std::string("\xFF\x00", 2))},
};

class DamagedShortcut : public ::testing::TestWithParam<DamagedCase>
{};

TEST_P(DamagedShortcut, IsBadFormat)
{
    const auto link = io::ParseShellLink(GetParam().Bytes);
    ASSERT_FALSE(link.has_value());
    EXPECT_EQ(link.error().Code, orvantis::ErrorCode::BadFormat);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedShortcut, ::testing::ValuesIn(DamagedCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(ShellLink, EveryTruncationBeforeTheLastStringIsBadFormat)
{
    const std::string whole = BuildShortcut(ShortcutSpec()
                                                .IdList(6)
                                                .Local("Z:\\")
                                                .LocalW(u"Z:\\")
                                                .Net("\\\\s\\x")
                                                .NetW(u"\\\\s\\x")
                                                .Suffixed("c.xls")
                                                .SuffixW(u"c.xls")
                                                .Described("n")
                                                .Relative(u"c.xls"));
    ASSERT_TRUE(io::ParseShellLink(whole).has_value());
    const std::size_t terminalBlock = 4;
    for (std::size_t size = 0; size < whole.size() - terminalBlock; ++size)
        EXPECT_FALSE(io::ParseShellLink(std::string_view(whole).substr(0, size)).has_value()) << "cut at " << size;
}

TEST(ShellLink, ShortcutNamesInAnyCase)
{
    EXPECT_TRUE(io::IsShortcutName("cat.lnk"));
    EXPECT_TRUE(io::IsShortcutName("/a/b/Cat.LNK"));
    EXPECT_FALSE(io::IsShortcutName("cat.lnk.csv"));
    EXPECT_FALSE(io::IsShortcutName("lnk"));
}

// ---- Resolving on this system ----

class ResolveShortcut : public ::testing::Test
{
  protected:
    std::filesystem::path Link(const std::string& name, const ShortcutSpec& spec)
    {
        const auto path = m_dir / name;
        WriteFileBytes(path, BuildShortcut(spec));
        return path;
    }
    std::filesystem::path File(const std::string& name)
    {
        const auto path = m_dir / name;
        std::filesystem::create_directories(path.parent_path());
        WriteFileBytes(path, "Artist;Album\r\n");
        return path;
    }
    TempDir m_dir;
};

TEST_F(ResolveShortcut, StoredTargetThatExistsHere)
{
    const auto target = File("cat.csv");
    EXPECT_EQ(io::ResolveShortcut(Link("cat.lnk", ShortcutSpec().Local(target.string()).Relative(u"other.csv"))),
              target);
}

TEST_F(ResolveShortcut, WindowsTargetFallsBackToTheRelativePath)
{
    const auto target = File("Lists/cat.xls");
    std::filesystem::create_directories(m_dir / "Links");
    const auto link = Link("Links/cat.lnk", ShortcutSpec().Local("D:\\Lists\\cat.xls").Relative(u"..\\Lists\\cat.xls"));
    EXPECT_EQ(io::ResolveShortcut(link), target);
}

TEST_F(ResolveShortcut, MissingTargetIsReportedAsStored)
{
    EXPECT_EQ(io::ResolveShortcut(Link("a.lnk", ShortcutSpec().Local("D:\\cat.xls").Relative(u"cat.xls"))),
              std::filesystem::path("D:\\cat.xls"));
    // Without a stored target, the relative path names the missing file.
    EXPECT_EQ(io::ResolveShortcut(Link("b.lnk", ShortcutSpec().Relative(u"gone.csv"))), m_dir / "gone.csv");
}

TEST_F(ResolveShortcut, UnreadableShortcutsGiveNothing)
{
    EXPECT_EQ(io::ResolveShortcut(m_dir / "missing.lnk"), std::filesystem::path());
    WriteFileBytes(m_dir / "text.lnk", "not a shortcut");
    EXPECT_EQ(io::ResolveShortcut(m_dir / "text.lnk"), std::filesystem::path());
    std::filesystem::create_directories(m_dir / "folder.lnk");
    EXPECT_EQ(io::ResolveShortcut(m_dir / "folder.lnk"), std::filesystem::path());
    EXPECT_EQ(io::ResolveShortcut(Link("empty.lnk", ShortcutSpec().IdList(10))), std::filesystem::path());
}

TEST_F(ResolveShortcut, ChainsAreFollowedAndCyclesGiveNothing)
{
    const auto target = File("cat.csv");
    Link("b.lnk", ShortcutSpec().Local(target.string()));
    EXPECT_EQ(io::ResolveShortcut(Link("a.lnk", ShortcutSpec().Local((m_dir / "b.lnk").string()))), target);

    Link("c.lnk", ShortcutSpec().Local((m_dir / "d.lnk").string()));
    EXPECT_EQ(io::ResolveShortcut(Link("d.lnk", ShortcutSpec().Relative(u"c.lnk"))), std::filesystem::path());
    EXPECT_EQ(io::ResolveShortcut(Link("self.lnk", ShortcutSpec().Relative(u"self.lnk"))), std::filesystem::path());

    // A shortcut to a shortcut that is missing names that shortcut.
    EXPECT_EQ(io::ResolveShortcut(Link("e.lnk", ShortcutSpec().Relative(u"gone.lnk"))), m_dir / "gone.lnk");
}

} // namespace
