/*
 * Tests text normalization on Windows-1251 bytes, first step by step and then through the composed
 * orders. The steps are year removal, joining-word unification, transliteration, punctuation
 * removal, lower-casing, ignore-word removal and small helpers. The orders are NormalizeArtist,
 * NormalizeAlbum, NormalizeJoined, NormalizeListEntry and NormalizeTestValue. Inputs are written
 * in UTF-8 and converted by W, so expected bytes line up with the code page. The orders differ in
 * where years and ignore words are removed relative to blank stripping, and the tables pin how
 * that changes results. Text that normalizes to nothing becomes "#". A randomized test checks that
 * an indexed ignore list gives exactly what walking the plain list gives.
 */
#include "core/matching/Normalize.h"

#include "core/text/Cp1251.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace matching = orvantis::matching;
namespace text = orvantis::text;

namespace {

// Test texts are written in UTF-8 and compared as Windows-1251 bytes.
std::string W(std::string_view utf8)
{
    return text::Utf8ToCp1251(utf8);
}

// Shared by the worked forms and the empty-cell test; "DELUXE EDITION" is a two-word entry and
// matches only while the blank between its words is still present.
const std::vector<std::string> WorkedIgnoreList = {"DELUXE EDITION", "REMASTERED", "LIVE", "CD"};

struct FormsCase
{
    // Value is the input. Artist, Album, Joined and Test are the expected results of
    // NormalizeArtist, of NormalizeAlbum and NormalizeJoined with both switches on, and of
    // NormalizeTestValue with its flag set.
    std::string_view Name, Value, Artist, Album, Joined, Test;
};

// Every switch on where the order has one.
constexpr FormsCase WorkedForms[] = {
    {"article", "The Beatles", "beatles", "beatles", "beatles", "beatles"},
    {"ampersand", "Simon & Garfunkel", "simonqzzqgarfunkel", "simonqzzqgarfunkel", "simonqzzqgarfunkel",
     "simonqzzqgarfunkel"},
    {"edition_word_and_year", "Abbey Road (Remastered 2009)", "abbeyroadremastered2009", "abbeyroad", "abbeyroad",
     "abbeyroad"},
    {"two_word_entry", "Led Zeppelin - IV (Deluxe Edition) 2014", "ledzeppelinivdeluxeedition2014", "ledzeppeliniv",
     "ledzeppelinivdeluxeedition", "ledzeppeliniv"},
    {"cyrillic_yo", "Алла Пугачёва", "allapugacheva", "allapugacheva", "allapugacheva", "allapugachyovariousartists"},
    {"cyrillic_with_year", "Ария - Герой асфальта (1987)", "ariyageroyasfalta1987", "ariyageroyasfalta",
     "ariyageroyasfalta", "ariyageroyasfalta"},
    // The test page removes ignore words while the blank is still there: the whole text goes.
    {"only_an_ignore_entry", "Deluxe Edition", "deluxeedition", "#", "deluxeedition", "#"},
    {"four_digit_name", "2112", "2112", "2112", "2112", "2112"},
};

class WorkedFormsTable : public testing::TestWithParam<FormsCase>
{};

TEST_P(WorkedFormsTable, EveryOrderGivesTheWorkedForm)
{
    const FormsCase& c = GetParam();
    const std::string value = W(c.Value);
    // As the switch tests further down show, the first field turns on year removal and the second
    // turns on ignore-word removal.
    const matching::NormalizeSwitches on{true, true};
    EXPECT_EQ(matching::NormalizeArtist(value), W(c.Artist));
    EXPECT_EQ(matching::NormalizeAlbum(value, on, WorkedIgnoreList), W(c.Album));
    EXPECT_EQ(matching::NormalizeJoined(value, on, WorkedIgnoreList), W(c.Joined));
    EXPECT_EQ(matching::NormalizeTestValue(value, true, WorkedIgnoreList), W(c.Test));
}

INSTANTIATE_TEST_SUITE_P(Table, WorkedFormsTable, testing::ValuesIn(WorkedForms),
                         [](const auto& row) { return std::string(row.param.Name); });

struct StepCase
{
    std::string_view Name, Input, Expected;
};

// RemoveYears deletes 19xx and 20xx digit runs anywhere, word bounds or not, scanning left to
// right. For example, "19999" loses its leftmost "1999" and keeps "9", and "12000" loses "2000"
// and keeps "1". A text of exactly four characters is left whole, while " 1999" at five characters
// becomes " ". Numbers such as 1899 and 3000 stay.
constexpr StepCase YearsCases[] = {
    {"four_characters_kept", "2112", "2112"},
    {"exactly_four_with_year_kept", "1999", "1999"},
    {"five_characters_with_year", " 1999", " "},
    {"inside_longer_number", "album 20000", "album 0"},
    {"two_years_around_hyphen", "1999-2004", "-"},
    {"no_word_boundary", "x2019y", "xy"},
    {"leftmost_match_first", "19999", "9"},
    {"two_then_three_digits", "12000", "1"},
    {"eighteen_hundreds_stay", "abc 1899", "abc 1899"},
    {"three_thousands_stay", "a 3000 b", "a 3000 b"},
    {"blanks_around_stay", "live 2001 tour", "live  tour"},
    {"cyrillic_untouched", "Год 2005", "Год "},
};

class RemoveYearsTable : public testing::TestWithParam<StepCase>
{};

TEST_P(RemoveYearsTable, RemovesExactlyTheYearLikeNumbers)
{
    EXPECT_EQ(matching::RemoveYears(W(GetParam().Input)), W(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Table, RemoveYearsTable, testing::ValuesIn(YearsCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// Replacements are plain substrings applied in a fixed order after trimming, and they are
// case-sensitive. For example, "theft" loses "the" and the leftover "ft" becomes "qzzq". "various
// artists" grows because its own "va" is replaced, while "v/a" gives a plain "various artists"
// since it is replaced after the "va" step.
constexpr StepCase JoiningCases[] = {
    {"empty", "", ""},
    {"blanks_only", "   ", ""},
    {"trims_first", "  the  ", ""},
    {"the_inside_word", "theatre", "atre"},
    {"theft_loses_the_then_ft", "theft", "qzzq"},
    {"and_inside_word", "band", "bqzzq"},
    {"ampersand", "rock & roll", "rock qzzq roll"},
    {"versus", "a vs b", "a qzzq b"},
    {"feat_before_ft", "x feat y ft z", "x qzzq y qzzq z"},
    {"va_inside_word", "nirvana", "nirvarious artistsna"},
    {"various_artists_grows", "various artists", "various artistsrious artists"},
    {"v_slash_a", "v/a", "various artists"},
    {"yo_to_ye", "ёлка", "елка"},
    {"case_sensitive", "The AND", "The AND"},
};

class UnifyJoiningWordsTable : public testing::TestWithParam<StepCase>
{};

TEST_P(UnifyJoiningWordsTable, ReplacesInTheGivenOrder)
{
    EXPECT_EQ(matching::UnifyJoiningWords(W(GetParam().Input)), W(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Table, UnifyJoiningWordsTable, testing::ValuesIn(JoiningCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// Some letters map to several Latin letters (for example a four-letter form), and both signs
// become an apostrophe. Capitals keep capitals, with one exception: the capital that maps to "X"
// has a lowercase partner that maps to "h".
TEST(Normalize, TransliterationFollowsTheTableForAllSixtySixLetters)
{
    EXPECT_EQ(matching::TransliterateCyrillic(W("абвгдеёжзийклмнопрстуфхцчшщъыьэюя")),
              "abvgdeyozhziyklmnoprstufhcchshch'y'eyuya");
    EXPECT_EQ(matching::TransliterateCyrillic(W("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")),
              "ABVGDEYoZhZIYKLMNOPRSTUFXCChShCh'Y'EYuYa");
}

TEST(Normalize, TransliterationLeavesEveryOtherByteAlone)
{
    const std::string cyrillic = W("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    // Every single byte outside the 66 letters must come back unchanged; the last check covers
    // other Cyrillic-script letters of the code page that are not in the table.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        if (cyrillic.find(one) != std::string::npos)
            continue;
        EXPECT_EQ(matching::TransliterateCyrillic(one), one) << "byte " << b;
    }
    EXPECT_EQ(matching::TransliterateCyrillic(W("іїєґўЎ")), W("іїєґўЎ"));
}

TEST(Normalize, PunctuationSetHasExactlyTheThirtySevenCharacters)
{
    const std::string expected =
        std::string(" _-',./\\[]{}()&?!#%|<>;:$\"`~+=*@") + "\x94" + "\t" + "\x93" + "\xB9" + "^";
    // The expected set is built from literal pieces, so its size is asserted first to catch a
    // missing or doubled character before it is compared.
    ASSERT_EQ(expected.size(), 37u);
    std::string removed;
    // Each of the 256 bytes is tried alone, and the bytes that vanish are collected. Sorting both
    // sides makes the comparison independent of order.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        if (matching::RemovePunctuation(one).empty())
            removed += one;
    }
    std::string sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, sortedExpected);
    // The numero sign and guillemets are outside the set, so they survive while hyphen, blank and
    // brackets go.
    EXPECT_EQ(matching::RemovePunctuation(W("a-b (c) №5 «d»")), W("abc5«d»"));
}

TEST(Normalize, LowerCaseCoversTheSeventyThreeLetters)
{
    // Only letters change; the digit, blank and dot pass through, and exactly 73 single bytes are
    // altered across the whole code page.
    EXPECT_EQ(matching::LowerCaseText(W("AZ АЯ ЁЂЃЄЅІЇЈЉЊЋЌЎЏҐ 1.")), W("az ая ёђѓєѕіїјљњћќўџґ 1."));
    int changed = 0;
    for (int b = 0; b < 256; ++b)
        changed +=
            matching::LowerCaseText(std::string(1, static_cast<char>(b))) != std::string(1, static_cast<char>(b));
    EXPECT_EQ(changed, 73);
}

TEST(Normalize, SmallStepsWorkOnSubstrings)
{
    // Only lowercase "ks" is replaced, non-overlapping from the left: "kks" becomes "kx", "kss"
    // becomes "xs", and "KS" stays.
    EXPECT_EQ(matching::ReplaceKsWithX("ksks kks kss KS"), "xx kx xs KS");
    // Folding touches only lowercase look-alikes, turning them into the Latin or Russian letter
    // shown; the uppercase row comes back unchanged.
    EXPECT_EQ(matching::FoldLookAlikeLetters(W("іѕєс")), W("isэc"));
    EXPECT_EQ(matching::FoldLookAlikeLetters(W("ІЅЄС")), W("ІЅЄС"));
    // Each byte becomes "#" followed by its decimal value, so empty input gives an empty string.
    EXPECT_EQ(matching::CharCodeString(W("Ё")), "#168");
    EXPECT_EQ(matching::CharCodeString("a b"), "#97#32#98");
    EXPECT_EQ(matching::CharCodeString(""), "");
}

TEST(Normalize, IgnoreWordsAreDeletedAsSubstringsInAnyCase)
{
    const std::vector<std::string> cd = {"CD"};
    // Matching ignores case, and the trailing blank left by removing " Cd" is trimmed.
    EXPECT_EQ(matching::RemoveIgnoreWords("Best cDr and Cd", cd), "Best r and");
    // The search resumes at the deletion, so an occurrence formed across it from the left stays.
    EXPECT_EQ(matching::RemoveIgnoreWords("CCDD", cd), "CD");
    EXPECT_EQ(matching::RemoveIgnoreWords("CDCDx", cd), "x");
    // Entries go in list order; a two-word entry needs its blank.
    const std::vector<std::string> list = {"DELUXE EDITION", "LIVE"};
    // "DELUXE EDITION" cannot match "deluxeedition" because the blank is missing, so only "live"
    // goes and the result is trimmed.
    EXPECT_EQ(matching::RemoveIgnoreWords("deluxeedition live", list), "deluxeedition");
    EXPECT_EQ(matching::RemoveIgnoreWords(W("Концерт в Москве"), std::vector<std::string>{W("КОНЦЕРТ")}),
              W("в Москве"));
}

TEST(Normalize, IgnoreStepTrimsOnlyWithANonEmptyList)
{
    // With an empty list the text is returned untouched, blanks included; any non-empty list
    // trims, even when nothing matches.
    EXPECT_EQ(matching::RemoveIgnoreWords("  x  ", {}), "  x  ");
    const std::vector<std::string> list = {"zz"};
    EXPECT_EQ(matching::RemoveIgnoreWords("  x  ", list), "x");
}

TEST(Normalize, EmptyIgnoreEntryIsSkippedInsteadOfLoopingForever)
{
    // An empty entry would match at every position, so it is skipped while "CD" still removes
    // "cd".
    const std::vector<std::string> list = {"", "CD"};
    EXPECT_EQ(matching::RemoveIgnoreWords("a cd", list), "a");
    EXPECT_EQ(matching::NormalizeAlbum("a cd", {false, true}, list), "a");
}

TEST(Normalize, EmptyAndPunctuationOnlyCellsGiveTheEmptyMarkInEveryOrder)
{
    // Each order must map empty, blank-only and punctuation-only cells to "#", never to an empty
    // string.
    for (const std::string cell : {"", "   ", " - (.) / ; ", "\t"}) {
        EXPECT_EQ(matching::NormalizeArtist(cell), "#");
        EXPECT_EQ(matching::NormalizeAlbum(cell, {true, true}, WorkedIgnoreList), "#");
        EXPECT_EQ(matching::NormalizeJoined(cell, {true, true}, WorkedIgnoreList), "#");
        EXPECT_EQ(matching::NormalizeListEntry(cell, {true, true}, WorkedIgnoreList), "#");
        EXPECT_EQ(matching::NormalizeTestValue(cell, true, WorkedIgnoreList), "#");
    }
}

TEST(Normalize, EdgeCasesOfTheSearchOrders)
{
    EXPECT_EQ(matching::NormalizeArtist("Theft"), "qzzq");
    // Both "The" words are removed as articles, leaving nothing, so the key is "#".
    EXPECT_EQ(matching::NormalizeArtist("The The"), "#");
    EXPECT_EQ(matching::NormalizeArtist("Various Artists"), "variousartistsriousartists");
    EXPECT_EQ(matching::NormalizeArtist("V/A"), "variousartists");
    EXPECT_EQ(matching::NormalizeArtist(W("Ёлка")), "elka");
    // NormalizeArtist has unified the letter to "e" before transliteration, while the test order
    // transliterates it as "yo".
    EXPECT_EQ(matching::NormalizeTestValue(W("Ёлка"), false, {}), "yolka");
    // With years on, both years go and the remaining "-" is punctuation, so the key is empty; with
    // years off, only the hyphen goes.
    EXPECT_EQ(matching::NormalizeAlbum("1999-2004", {true, false}, {}), "#");
    EXPECT_EQ(matching::NormalizeAlbum("1999-2004", {false, false}, {}), "19992004");
    // Cyrillic "с" becomes Latin by transliteration; Ukrainian "і" by folding.
    EXPECT_EQ(matching::NormalizeArtist(W("Сінь")), "sin");
}

TEST(Normalize, AlbumRemovesYearsBeforeIgnoreWordsAndListEntryAfter)
{
    const std::vector<std::string> cd = {"CD"};
    const matching::NormalizeSwitches on{true, true};
    // Years first: "19cd99" holds no year, then "cd" goes and leaves "1999".
    EXPECT_EQ(matching::NormalizeAlbum("a 19cd99", on, cd), "a1999");
    // Ignore words first: "cd" goes, then the year "1999" that it leaves.
    EXPECT_EQ(matching::NormalizeListEntry("a 19cd99", on, cd), "a");
    // With both switches off only punctuation and blanks go; with ignore alone "cd" goes but the
    // year it exposes stays.
    EXPECT_EQ(matching::NormalizeListEntry("a 19cd99", {false, false}, cd), "a19cd99");
    EXPECT_EQ(matching::NormalizeListEntry("a 19cd99", {false, true}, cd), "a1999");
}

TEST(Normalize, TestPageMissesCyrillicIgnoreEntriesThatSearchOrdersRemove)
{
    const std::vector<std::string> list = {W("КОНЦЕРТ")};
    const std::string value = W("Концерт Live");
    // The album and list-entry orders match the Cyrillic entry against the raw Cyrillic text and
    // remove it. The test value has already been transliterated, so "КОНЦЕРТ" no longer matches
    // and survives as "koncert".
    EXPECT_EQ(matching::NormalizeAlbum(value, {false, true}, list), "live");
    EXPECT_EQ(matching::NormalizeListEntry(value, {false, true}, list), "live");
    EXPECT_EQ(matching::NormalizeTestValue(value, true, list), "koncertlive");
    // The joined order runs the ignore step on stripped, transliterated text.
    EXPECT_EQ(matching::NormalizeJoined(value, {false, true}, list), "koncertlive");
}

TEST(Normalize, SwitchesOffLeaveYearsAndIgnoreWords)
{
    const matching::NormalizeSwitches off{false, false};
    const std::string value = "Abbey Road (Remastered 2009)";
    EXPECT_EQ(matching::NormalizeAlbum(value, off, WorkedIgnoreList), "abbeyroadremastered2009");
    EXPECT_EQ(matching::NormalizeJoined(value, off, WorkedIgnoreList), "abbeyroadremastered2009");
    // Each switch alone removes only its own part: years leave "remastered", and ignore words
    // leave "2009".
    EXPECT_EQ(matching::NormalizeAlbum(value, {true, false}, WorkedIgnoreList), "abbeyroadremastered");
    EXPECT_EQ(matching::NormalizeAlbum(value, {false, true}, WorkedIgnoreList), "abbeyroad2009");
    // The test order removes the year even when its flag is false, so the flag governs only ignore
    // words.
    EXPECT_EQ(matching::NormalizeTestValue(value, false, WorkedIgnoreList), "abbeyroadremastered");
}

} // namespace

// A long list goes through its index; every order must give what the plain walk over the list
// gives, including entries that only occur once an earlier one has joined two bytes ("aabb" less
// "ab" leaves "ab" for a later "ab"), entries longer than the masks, repeats and any case.
TEST(Normalize, IndexedIgnoreListGivesWhatThePlainWalkGives)
{
    // A fixed seed keeps every round repeatable, so a failing cell can be reproduced.
    std::mt19937 random(20261214);
    // A small alphabet makes entries repeat and overlap often; the blank and hyphen bring in
    // punctuation removal, and the Cyrillic letters bring in case folding outside ASCII.
    const std::string alphabet = "ab c-" + std::string("\xC0\xE0\xC1\xE1"); // Cyrillic А а Б б
    const auto word = [&](std::size_t length) {
        std::string w;
        for (std::size_t k = 0; k < length; ++k)
            w += alphabet[random() % alphabet.size()];
        return w;
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> list;
        // The size never drops below MinEntries, so IndexIgnoreList is expected to build an index,
        // as the next assertion checks.
        const std::size_t size = matching::IgnoreIndex::MinEntries + random() % 300;
        while (list.size() < size) {
            // A kind of 0 adds a repeat once the list has an entry; 1 adds a word of 65 to 74
            // characters, and 2 adds an empty entry. Kinds 3 to 9 add short words of 1 to 4
            // characters.
            const unsigned kind = random() % 10;
            if (kind == 0 && !list.empty())
                list.push_back(list[random() % list.size()]); // a repeat
            else if (kind == 1)
                list.push_back(word(65 + random() % 10)); // longer than the masks
            else if (kind == 2)
                list.emplace_back();
            else
                list.push_back(word(1 + random() % 4));
        }
        const std::unique_ptr<matching::IgnoreIndex> index = matching::IndexIgnoreList(list);
        ASSERT_NE(index, nullptr);
        // Both wrappers hold the same list; only the second is given the index, so any difference
        // in results comes from the indexed path.
        const matching::IgnoreEntries plain(list);
        const matching::IgnoreEntries indexed(list, index.get());
        for (int t = 0; t < 200; ++t) {
            // Cell lengths run from 0 to 89, so empty cells and cells shorter than many entries
            // are covered.
            const std::string cell = word(random() % 90);
            // Only switch pairs with ignore words on are tried, since with them off the list is
            // never consulted.
            for (const matching::NormalizeSwitches switches :
                 {matching::NormalizeSwitches{false, true}, matching::NormalizeSwitches{true, true}}) {
                ASSERT_EQ(matching::NormalizeAlbum(cell, switches, indexed),
                          matching::NormalizeAlbum(cell, switches, plain))
                    << cell;
                ASSERT_EQ(matching::NormalizeJoined(cell, switches, indexed),
                          matching::NormalizeJoined(cell, switches, plain))
                    << cell;
                ASSERT_EQ(matching::NormalizeListEntry(cell, switches, indexed),
                          matching::NormalizeListEntry(cell, switches, plain))
                    << cell;
            }
        }
    }
    // A short list gets no index: walking it is cheaper.
    EXPECT_EQ(matching::IndexIgnoreList(std::vector<std::string>(10, "x")), nullptr);
}
