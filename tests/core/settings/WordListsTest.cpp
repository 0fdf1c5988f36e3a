#include "core/settings/WordLists.h"

#include "core/text/Cp1251.h"
#include "core/text/Texts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace settings = orvantis::settings;
namespace texts = orvantis::texts;
using orvantis::testing::ReadFileBytes;
using orvantis::testing::TempDir;
using orvantis::testing::WriteFileBytes;
using Entries = std::vector<std::string>;
using namespace orvantis::text::literals;

namespace {

// The list-box procedure as it is described: take the last of the longest entries until none is
// left, dropping empty ones.
Entries ReferenceSortByLength(Entries box)
{
    Entries sorted;
    while (!box.empty()) {
        std::size_t longest = 0;
        for (std::size_t i = 0; i < box.size(); ++i)
            if (box[i].size() >= box[longest].size())
                longest = i;
        if (!box[longest].empty())
            sorted.push_back(box[longest]);
        box.erase(box.begin() + static_cast<std::ptrdiff_t>(longest));
    }
    return sorted;
}

TEST(SortByLength, LongestFirstTiesReversedEmptyDropped)
{
    Entries list = {"CD", "DELUXE EDITION", "LIVE", "", "EP"};
    settings::SortByLength(list);
    EXPECT_EQ(list, (Entries{"DELUXE EDITION", "LIVE", "EP", "CD"}));

    settings::IgnoreList ignore(list);
    EXPECT_EQ(ignore.Add("REMASTERED").Selected, 1);
    EXPECT_EQ(ignore.Entries(), (Entries{"DELUXE EDITION", "REMASTERED", "LIVE", "CD", "EP"}));
}

TEST(SortByLength, AgreesWithTheListBoxProcedure)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        Entries list(random() % 40);
        for (std::string& entry : list)
            entry = std::string(random() % 6, static_cast<char>('a' + random() % 3));
        Entries fast = list;
        settings::SortByLength(fast);
        ASSERT_EQ(fast, ReferenceSortByLength(list)) << "round " << round;
    }
}

struct LinesCase
{
    std::string_view Name;
    std::string Bytes;
    Entries Expected;
};

const LinesCase LinesCases[] = {
    {"crlf", "a\r\nb\r\n", {"a", "b"}},
    {"lf", "a\nb\n", {"a", "b"}},
    {"lone_cr", "a\rb\r", {"a", "b"}},
    {"mixed", "a\r\n\nb\rc", {"a", "", "b", "c"}},
    {"blank_lines_kept", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
    {"no_terminator_at_end", "a\r\nb", {"a", "b"}},
    {"only_a_terminator", "\r\n", {""}},
    {"empty_file", "", {}},
    {"utf8_bom_read_as_utf8",
     "\xEF\xBB\xBF\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE\r\nAC/DC",
     {std::string("Кино"_w), "AC/DC"}},
    {"utf16le_bom", std::string("\xFF\xFE\x1A\x04\x38\x04\r\0\n\0x\0", 12), {std::string("Ки"_w), "x"}},
    {"cp1251_unchanged", "\xCA\xE8\xED\xEE", {"\xCA\xE8\xED\xEE"}},
    // What every Linux editor writes: UTF-8 without a byte-order mark.
    {"utf8_without_bom_read_as_utf8",
     "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE\nMot\xC3\xB6rhead\n",
     {std::string("Кино"_w), "Motorhead"}},
    {"ascii_only_stays_as_it_is", "AC/DC\nABBA", {"AC/DC", "ABBA"}},
};

class ListFileLines : public testing::TestWithParam<LinesCase>
{};

TEST_P(ListFileLines, ReadAsTheyAre)
{
    TempDir dir;
    WriteFileBytes(dir / "list.txt", GetParam().Bytes);
    EXPECT_EQ(settings::ReadListFile(dir / "list.txt"), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ListFileLines, testing::ValuesIn(LinesCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(ListFiles, LoadedAsAtStartUp)
{
    TempDir dir;
    EXPECT_EQ(settings::LoadIgnoreListFile(dir / "missing.txt"), Entries{});
    EXPECT_EQ(settings::LoadSearchListFile(dir / "missing.txt"), Entries{});

    // Ignore list: duplicates from the file stay.
    WriteFileBytes(dir / "IgnoreStrings.txt", "CD\r\nDELUXE EDITION\r\nLIVE\r\n\r\nEP\r\nlive\r\n");
    EXPECT_EQ(settings::LoadIgnoreListFile(dir / "IgnoreStrings.txt"),
              (Entries{"DELUXE EDITION", "live", "LIVE", "EP", "CD"}));
    // Search list: alphabetical ignoring case, first of equal entries kept, one blank entry kept.
    WriteFileBytes(dir / "Artists.txt", "Queen\r\n\r\nabba\r\nQUEEN\r\n\r\nABBA\r\nAbba Gold\r\n");
    EXPECT_EQ(settings::LoadSearchListFile(dir / "Artists.txt"), (Entries{"", "abba", "Abba Gold", "Queen"}));
}

TEST(IgnoreList, RefusesEmptyAndDuplicateEntries)
{
    settings::IgnoreList list(Entries{"Live", "EP"});
    const settings::ListEdit empty = list.Add("");
    EXPECT_EQ(empty.Message, texts::EmptyEntryField);
    const settings::ListEdit duplicate = list.Add("LIVE");
    EXPECT_EQ(duplicate.Message, texts::DuplicateEntry);
    EXPECT_EQ(duplicate.Selected, -1);
    EXPECT_EQ(list.Entries(), (Entries{"Live", "EP"}));

    const settings::ListEdit blanks = list.Add("  "); // blanks are not empty
    EXPECT_EQ(blanks.Message, "");
    EXPECT_EQ(list.Entries(), (Entries{"Live", "  ", "EP"}));
    EXPECT_EQ(blanks.Selected, 1);
    EXPECT_EQ(list.Add("\xB8\xEB\xEA\xE0").Message, "");                    // ёлка
    EXPECT_EQ(list.Add("\xA8\xCB\xCA\xC0").Message, texts::DuplicateEntry); // ЁЛКА
}

TEST(SearchList, AddKeepsAlphabeticalOrderAndSelectsTheNewEntry)
{
    settings::SearchList list(Entries{"ABBA", "Queen"});
    const settings::ListEdit added = list.Add("METALLICA");
    EXPECT_EQ(added.Message, "");
    EXPECT_EQ(added.Selected, 1);
    EXPECT_EQ(list.Entries(), (Entries{"ABBA", "METALLICA", "Queen"}));
    EXPECT_EQ(list.Add("queen").Message, texts::DuplicateEntry);
    EXPECT_EQ(list.Add("").Message, texts::EmptyEntryField);
    EXPECT_EQ(list.Add("\xC0\xCA\xC2\xC0\xD0\xC8\xA8\xCC").Selected, 3); // АКВАРИЁМ goes after the Latin names
}

TEST(Lists, RemoveSelectsTheFirstEntryOrNone)
{
    settings::SearchList list(Entries{"A", "B"});
    EXPECT_EQ(list.Remove(1), 0);
    EXPECT_EQ(list.Remove(-1), 0); // nothing selected: nothing removed
    EXPECT_EQ(list.Remove(5), 0);
    EXPECT_EQ(list.Entries(), Entries{"A"});
    EXPECT_EQ(list.Remove(0), -1);
    EXPECT_EQ(list.Entries(), Entries{});

    settings::IgnoreList ignore(Entries{"EP"});
    EXPECT_EQ(ignore.Remove(0), -1);
    EXPECT_EQ(ignore.Entries(), Entries{});
}

TEST(SearchList, AddFromFileMerges)
{
    TempDir dir;
    WriteFileBytes(dir / "list.TXT", "b\r\nA\r\na\r\n");
    settings::SearchList list(Entries{"C"});
    EXPECT_EQ(list.AddFromFile(dir / "list.TXT").value(), 2u);
    EXPECT_EQ(list.Entries(), (Entries{"A", "b", "C"}));

    // Of two equal entries the file's form stays.
    WriteFileBytes(dir / "more.txt", "c\nZ\n");
    EXPECT_EQ(list.AddFromFile(dir / "more.txt").value(), 2u);
    EXPECT_EQ(list.Entries(), (Entries{"A", "b", "c", "Z"}));

    WriteFileBytes(dir / "empty.txt", "");
    EXPECT_EQ(list.AddFromFile(dir / "empty.txt").value(), 0u);
    EXPECT_EQ(list.Entries(), (Entries{"A", "b", "c", "Z"}));
}

TEST(SearchList, AddFromFileRefusesWrongFiles)
{
    TempDir dir;
    WriteFileBytes(dir / "list.csv", "X\r\n");
    std::filesystem::create_directory(dir / "folder.txt");
    settings::SearchList list(Entries{"C"});
    for (const char* name : {"list.csv", "missing.txt", "folder.txt"}) {
        const orvantis::Result<std::size_t> result = list.AddFromFile(dir / name);
        ASSERT_FALSE(result) << name;
        EXPECT_EQ(result.error().Detail, texts::CannotLoadArtists) << name;
    }
    EXPECT_EQ(list.Entries(), Entries{"C"});
}

TEST(SearchList, CaptionCountsEntries)
{
    EXPECT_EQ(settings::SearchListCaption(0), "Поисковый список [0]"_w);
    EXPECT_EQ(settings::SearchListCaption(12), "Поисковый список [12]"_w);
}

TEST(SaveLists, WritesNonEmptyListsWithCrLf)
{
    TempDir dir;
    const auto ignoreFile = dir / "IgnoreStrings.txt";
    const auto searchFile = dir / "Artists.txt";
    WriteFileBytes(searchFile, "Old\r\n");
    ASSERT_TRUE(settings::SaveLists({"DELUXE EDITION", "EP"}, {}, ignoreFile, searchFile));
    EXPECT_EQ(ReadFileBytes(ignoreFile), "DELUXE EDITION\r\nEP\r\n");
    EXPECT_EQ(ReadFileBytes(searchFile), "Old\r\n"); // an emptied list leaves its file alone

    ASSERT_TRUE(settings::SaveLists({}, {"", "ABBA"}, ignoreFile, searchFile));
    EXPECT_EQ(ReadFileBytes(ignoreFile), "DELUXE EDITION\r\nEP\r\n");
    EXPECT_EQ(ReadFileBytes(searchFile), "\r\nABBA\r\n");
    EXPECT_EQ(settings::LoadSearchListFile(searchFile), (Entries{"", "ABBA"}));
}

TEST(SaveLists, OneFailedWriteDoesNotStopTheOther)
{
    TempDir dir;
    const auto result =
        settings::SaveLists({"EP"}, {"ABBA"}, dir / "missing-folder" / "IgnoreStrings.txt", dir / "Artists.txt");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().Code, orvantis::ErrorCode::CannotWrite);
    EXPECT_EQ(ReadFileBytes(dir / "Artists.txt"), "ABBA\r\n");
}

} // namespace
