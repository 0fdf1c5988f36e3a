// The text steps and decisions of the matching refinements, one table per family.

#include "core/matching/Refinements.h"

#include "core/matching/Normalize.h"
#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace matching = orvantis::matching;
using orvantis::text::Cp1251ToUtf8;
using orvantis::text::Utf8ToCp1251;

namespace {

// ---- numbers --------------------------------------------------------------------------------

struct NumbersCase
{
    // The title is compared as UTF-8 in the table and converted to the code page before the calls.
    std::string_view Title;
    // The numbers TitleNumbers should read from the title, in the order expected; an empty vector
    // means the title carries no number.
    std::vector<int> Numbers;
    // The title with each numeral or number word rewritten as digits by NumbersAsDigits; text that
    // carries no number is returned unchanged.
    std::string_view AsDigits;
};

// Roman numerals count only as whole words after a word such as "Part" or "Pt.", or inside
// brackets; "I Want You" and "Ill" read as nothing. A bare 1999 or 2000 counts, but "Live 1975"
// and a year range do not. Number words and ordinals, English and Russian, become digits, and a
// Cyrillic letter that looks like a numeral is not read as one.
const NumbersCase NumbersCases[] = {
    {"Rust II", {2}, "Rust 2"},
    {"Licensed to Ill", {}, "Licensed to Ill"},
    {"Vol. 1", {1}, "Vol. 1"},
    {"Volume One", {1}, "Volume 1"},
    {"Part I", {1}, "Part 1"},
    {"I Want You", {}, "I Want You"},
    {"Pt. II", {2}, "Pt. 2"},
    {"Three Wishes", {3}, "3 Wishes"},
    {"The Second Coming", {2}, "The 2 Coming"},
    {"1999", {1999}, "1999"},
    {"2000", {2000}, "2000"},
    {"Live 1975", {}, "Live 1975"},
    {"Down Every Road 1962-1994", {}, "Down Every Road 1962-1994"},
    {"(III)", {3}, "(3)"},
    {"Часть 2", {2}, "Часть 2"},
    {"Часть вторая", {2}, "Часть 2"},
    {"Ч. II", {2}, "Ч. 2"},
    {"Три желания", {3}, "3 желания"},
    {"Поколение Х", {}, "Поколение Х"}, // a Cyrillic letter, not a numeral
    {"Пятница", {}, "Пятница"},
};

class TitleNumbersTable : public testing::TestWithParam<NumbersCase>
{};

TEST_P(TitleNumbersTable, ReadsTheNumbersATitleCarries)
{
    const NumbersCase& c = GetParam();
    const std::string title = Utf8ToCp1251(c.Title);
    EXPECT_EQ(matching::TitleNumbers(title), c.Numbers);
    EXPECT_EQ(Cp1251ToUtf8(matching::NumbersAsDigits(title)), c.AsDigits);
}

// No name generator is given, so gtest names these cases by index.
INSTANTIATE_TEST_SUITE_P(Table, TitleNumbersTable, testing::ValuesIn(NumbersCases));

struct DifferCase
{
    std::string_view A, B;
    bool Differ;
};

// NumbersDiffer is true only when both titles carry numbers and those numbers differ. A title with
// none, such as "Rust Ill" or "Title", never differs. "Том 1" against "Том второй" differs because
// the ordinal reads as 2.
const DifferCase DifferCases[] = {
    {"Songs 2", "Songs 3", true},       {"Part Two", "Pt. 2", false},        {"Rust II", "Rust Ill", false},
    {"Vol. 1", "Volume One", false},    {"Vol. 4", "Vol. 5", true},          {"1999", "2000", true},
    {"1999", "Purple Rain", false},     {"Часть 2", "Ч. II", false},         {"Том 1", "Том второй", true},
    {"Greatest Hits", "Hits 2", false}, {"Remastered 2011", "Title", false},
};

TEST(NumbersDiffer, OnlyWhenBothTitlesCarryNumbersAndTheyDiffer)
{
    for (const DifferCase& c : DifferCases) {
        const std::string a = Utf8ToCp1251(c.A);
        const std::string b = Utf8ToCp1251(c.B);
        EXPECT_EQ(matching::NumbersDiffer(a, b), c.Differ) << c.A << " / " << c.B;
        // Each pair is checked in both orders, so the result must not depend on which title comes
        // first.
        EXPECT_EQ(matching::NumbersDiffer(b, a), c.Differ) << c.B << " / " << c.A;
    }
    // The optional third argument receives the two numbers, joined as "2 <> 3".
    std::string why;
    EXPECT_TRUE(matching::NumbersDiffer("Songs 2", "Songs 3", &why));
    EXPECT_EQ(why, "2 <> 3");
}

// ---- word bounds ----------------------------------------------------------------------------

matching::WordStarts StartsOf(std::string_view cell)
{
    const std::string text = Utf8ToCp1251(cell);
    // WordStartsOf gets the raw text, its full key and a per-word normalizer. It returns the word
    // start positions only when the per-word pieces make up the key; otherwise it returns no
    // value.
    return matching::WordStartsOf(text, matching::NormalizeArtist(text),
                                  [](std::string_view w) { return matching::NormalizeArtist(w); });
}

struct BoundsCase
{
    std::string_view Outer, Inner;
    // Contained is expected in both argument orders; Prefix is checked only with the longer cell
    // first.
    bool Contained, Prefix;
};

// A hit must begin and end on word starts of the longer key: "dune" inside "dunesofgold" ends
// mid-word and fails. "jimihendrix" counts as a prefix because the leading article is gone from
// the key. "Exile on Ma" fails because it stops inside "main".
const BoundsCase BoundsCases[] = {
    {"Dunes of Gold", "Dune", false, false},
    {"Dune of Gold", "Dune", true, true},
    {"Nightshade", "Nights", false, false},
    {"The Jimi Hendrix Experience", "Jimi Hendrix", true, true},
    {"Neil Young & Crazy Horse", "Crazy Horse", true, false},
    {"Кинопробы", "Кино", false, false},
    {"Кино - Ночь", "Ночь", true, false},
    {"Exile on Main Street", "Exile on Main St.", true, true},
    {"Exile on Main Street", "Exile on Ma", false, false},
};

TEST(WordBounds, AHitMustStartAndEndOnWordsOfTheLongerCell)
{
    for (const BoundsCase& c : BoundsCases) {
        const std::string outer = matching::NormalizeArtist(Utf8ToCp1251(c.Outer));
        const std::string inner = matching::NormalizeArtist(Utf8ToCp1251(c.Inner));
        const matching::WordStarts os = StartsOf(c.Outer);
        const matching::WordStarts is = StartsOf(c.Inner);
        ASSERT_TRUE(os.has_value()) << c.Outer;
        // The same outcome is expected with the cells swapped, so ContainsOnBounds looks for the
        // shorter key inside the longer one whichever comes first.
        EXPECT_EQ(matching::ContainsOnBounds(outer, os, inner, is), c.Contained) << c.Outer << " / " << c.Inner;
        EXPECT_EQ(matching::ContainsOnBounds(inner, is, outer, os), c.Contained) << c.Inner << " / " << c.Outer;
        EXPECT_EQ(matching::StartsWithOnBounds(outer, os, inner, is), c.Prefix) << c.Outer << " / " << c.Inner;
    }
}

TEST(WordBounds, UnknownBoundsNeverReject)
{
    // The pieces do not make up the key: every place counts, as without the refinement.
    EXPECT_FALSE(matching::WordStartsOf("ab cd", "xyz", [](std::string_view w) { return std::string(w); }));
    // With no bounds on either side every position counts, so a plain substring hit is accepted.
    EXPECT_TRUE(matching::ContainsOnBounds("nightshade", std::nullopt, "nights", std::nullopt));
}

// ---- whole words ----------------------------------------------------------------------------

struct WholeWordsCase
{
    std::string_view Text;
    // The key NormalizeArtist gives with its default mode, where joining words and articles are
    // replaced even inside words.
    std::string_view Plain; // the defined key
    std::string_view Whole; // with whole-word replacements
};

// In whole-word mode "and", "the", "ft" and "va" are left alone inside words such as "Band",
// "Mothers", "Loft" and "Valley", but still replaced as separate words. "The The" keeps both words
// as "thethe", while the plain key empties to "#".
const WholeWordsCase WholeWordsCases[] = {
    {"The The", "#", "thethe"},
    {"Band", "bqzzq", "band"},
    {"Mothers", "mors", "mothers"},
    {"Valley", "variousartistslley", "valley"},
    {"VA", "variousartists", "variousartists"},
    {"Simon and Garfunkel", "simonqzzqgarfunkel", "simonqzzqgarfunkel"},
    {"Sly & The Family Stone", "slyqzzqfamilystone", "slyqzzqfamilystone"},
    {"Jay Z ft. Kanye", "jayzqzzqkanye", "jayzqzzqkanye"},
    {"Loft", "loqzzq", "loft"},
    {"Вася feat Петя", "vasyaqzzqpetya", "vasyaqzzqpetya"},
};

TEST(WholeWords, ReplaceJoiningWordsAndArticlesOnlyAsWords)
{
    for (const WholeWordsCase& c : WholeWordsCases) {
        const std::string text = Utf8ToCp1251(c.Text);
        EXPECT_EQ(matching::NormalizeArtist(text), c.Plain) << c.Text;
        // The second argument true selects whole-word replacements.
        EXPECT_EQ(matching::NormalizeArtist(text, true), c.Whole) << c.Text;
    }
}

// ---- entities, aliases, credits ---------------------------------------------------------------

struct TextStepCase
{
    std::string_view In, Out;
};

// Named, decimal and hexadecimal references are decoded. A decoded character with no plain form in
// the code page comes out as shown, the 246 case as "o" and the 8734 case as "?". Unknown names,
// bare ampersands and empty numeric references stay as written.
const TextStepCase ReferenceCases[] = {
    {"Sleep &amp; Dream", "Sleep & Dream"},
    {"Mot&#246;rhead", "Motorhead"},
    {"&#x41;BBA", "ABBA"},
    {"&#1050;&#1080;&#1085;&#1086;", "Кино"},
    {"&#8734;", "?"},
    {"AT&T; &bogus; & &#;", "AT&T; &bogus; & &#;"},
};

// Only a bracketed or parenthesized part at the end, after a name, is dropped; a leading bracket,
// a name that starts with its own bracket and an empty "()" are kept.
const TextStepCase AliasCases[] = {
    {"Кино [Kino]", "Кино"},
    {"Аквариум (Aquarium)", "Аквариум"},
    {"DDT (ДДТ)", "DDT"},
    {"[ВИА] Гагарин", "[ВИА] Гагарин"},
    {"(hed) p.e.", "(hed) p.e."},
    {"Queen", "Queen"},
    {"()", "()"},
};

// Names split at "/", "&", "feat.", a comma, "and" or "и" are sorted and rejoined with " & ", so
// "B / A" and "A & B" meet; a single name stays as it is.
const TextStepCase CreditCases[] = {
    {"B / A", "A & B"},
    {"A & B", "A & B"},
    {"Jay Z feat. Kanye West", "Jay Z & Kanye West"},
    {"Kanye West, Jay Z", "Jay Z & Kanye West"},
    {"Simon and Garfunkel", "Garfunkel & Simon"},
    {"Курехин и Гребенщиков", "Гребенщиков & Курехин"},
    {"Sandy Denny", "Sandy Denny"},
    {"Queen", "Queen"},
};

TEST(TextSteps, CharacterReferencesDecoded)
{
    for (const TextStepCase& c : ReferenceCases)
        EXPECT_EQ(Cp1251ToUtf8(matching::DecodeCharacterReferences(Utf8ToCp1251(c.In))), c.Out) << c.In;
}

TEST(TextSteps, ABracketedAliasAtTheEndLeftOut)
{
    for (const TextStepCase& c : AliasCases)
        EXPECT_EQ(Cp1251ToUtf8(matching::WithoutBracketedAlias(Utf8ToCp1251(c.In))), c.Out) << c.In;
}

TEST(TextSteps, CreditsInOneOrder)
{
    for (const TextStepCase& c : CreditCases)
        EXPECT_EQ(Cp1251ToUtf8(matching::CreditsInOneOrder(Utf8ToCp1251(c.In))), c.Out) << c.In;
}

TEST(RefineList, NamesTheFamilies)
{
    // "all" and "none" are words of their own. A comma list may name families in any order, while
    // an unknown name or an empty string gives no value at all rather than partial options.
    EXPECT_EQ(matching::ParseRefineList("all"), matching::RefineOptions::All());
    EXPECT_EQ(matching::ParseRefineList("none"), matching::RefineOptions{});
    matching::RefineOptions two;
    two.Numbers = true;
    two.Credits = true;
    EXPECT_EQ(matching::ParseRefineList("credits,numbers"), two);
    EXPECT_FALSE(matching::ParseRefineList("numbers,colours").has_value());
    EXPECT_FALSE(matching::ParseRefineList("").has_value());
}

} // namespace
