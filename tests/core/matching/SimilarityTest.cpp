/*
 * Pins the similarity measures to hand-worked results: a table gives each text pair's Gestalt
 * score, run score in both directions, and containment and prefix answers, and both the optimised
 * and the reference measures must reproduce it. Separate tests fix edge behaviour: which run
 * LongestCommonRun keeps, regions that overrun, the 255-byte limit, case handling, blank removal,
 * runs sharing a byte, and regions outside the texts. The extended-precision percent is checked
 * against a table of fractions that end one below the exact floor, and against x87 long double
 * arithmetic where that format exists; elsewhere that check is skipped.
 */
#include "core/matching/Similarity.h"

#include "core/matching/SimilarityDetail.h"
#include "support/reference/SimilarityReference.h"

#include <gtest/gtest.h>
#include <string>

namespace matching = orvantis::matching;
namespace reference = orvantis::reference;

namespace {

struct MeasuresCase
{
    // Name becomes the test name suffix; A and B are the texts exactly as scored.
    std::string_view Name, A, B;
    // RunAB and RunBA differ when the scan is asymmetric, as in "repeated": 100 one way and 50 the
    // other.
    int Gestalt, RunAB, RunBA;
    bool Contains, StartsWith;
};

// Texts exactly as shown, minimum run 3.
constexpr MeasuresCase WorkedMeasures[] = {
    {"equal", "abc", "abc", 100, 100, 100, true, true},
    {"one_substitution", "abcd", "abxd", 75, 0, 0, false, false},
    {"middle_differs", "axb", "ayb", 67, 0, 0, false, false},
    {"extra_leading_letter", "aab", "aaab", 86, 0, 0, true, false},
    {"article_in_front", "beatles", "thebeatles", 82, 70, 70, true, false},
    {"suffix", "ledzeppelin", "ledzeppeliniv", 92, 84, 84, true, true},
    {"long_suffix", "abbeyroad", "abbeyroadremastered", 64, 47, 47, true, true},
    {"missing_letter", "metallica", "metalica", 94, 100, 100, false, false},
    {"repeated", "abcabc", "abc", 67, 100, 50, true, true},
    // The scan finds the run "aca" at (2, 2): 75, whatever a shorter tally would say.
    {"first_letter_differs", "caca", "baca", 75, 0, 75, false, false},
    {"reversed", "abcdef", "fedcba", 17, 0, 0, false, false},
    {"case_only", "Kino", "KINO", 25, 100, 100, false, false},
    {"two_bytes", "ab", "ab", 100, 100, 100, false, false},
    {"two_and_three", "ab", "abc", 80, 0, 0, false, false},
    {"single_letters", "a", "b", 0, 0, 0, false, false},
    {"empty_marks", "#", "#", 100, 100, 100, false, false},
};

class WorkedMeasuresTable : public testing::TestWithParam<MeasuresCase>
{};

TEST_P(WorkedMeasuresTable, OptimisedMeasuresGiveTheWorkedResults)
{
    const MeasuresCase& c = GetParam();
    // Gestalt is twice the matched bytes over both lengths, rounded. For "abcd" and "abxd", "ab"
    // and "d" match 3 of 8 bytes: 6000 / 8 = 750, so 75. For "Kino" and "KINO" only "K" matches, 1
    // of 8, so 25.
    EXPECT_EQ(matching::GestaltSimilarity(c.A, c.B), c.Gestalt);
    EXPECT_EQ(matching::RunSimilarity(c.A, c.B, 3), c.RunAB);
    EXPECT_EQ(matching::RunSimilarity(c.B, c.A, 3), c.RunBA);
    EXPECT_EQ(matching::ContainsEntry(c.A, c.B), c.Contains);
    EXPECT_EQ(matching::StartsWithEntry(c.A, c.B), c.StartsWith);
}

TEST_P(WorkedMeasuresTable, ReferenceMeasuresGiveTheWorkedResults)
{
    const MeasuresCase& c = GetParam();
    EXPECT_EQ(reference::GestaltSimilarity(c.A, c.B), c.Gestalt);
    EXPECT_EQ(reference::RunSimilarity(c.A, c.B, 3), c.RunAB);
    EXPECT_EQ(reference::RunSimilarity(c.B, c.A, 3), c.RunBA);
    EXPECT_EQ(reference::ContainsEntry(c.A, c.B), c.Contains);
    EXPECT_EQ(reference::StartsWithEntry(c.A, c.B), c.StartsWith);
}

INSTANTIATE_TEST_SUITE_P(Table, WorkedMeasuresTable, testing::ValuesIn(WorkedMeasures),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(Gestalt, LongerRunFoundLaterReplacesTheFirst)
{
    // "ab" at (2, 1) is found first, then "baa" at (3, 3) is longer and replaces it. Adding "a"
    // from the left part gives 4 matched bytes of 10, so 80.
    const matching::CommonRun run = matching::LongestCommonRun("aabaa", "abbaa", 1, 5, 1, 5);
    EXPECT_EQ(run.Length, 3);
    EXPECT_EQ(run.StartA, 3);
    EXPECT_EQ(run.StartB, 3);
    EXPECT_EQ(matching::GestaltSimilarity("aabaa", "abbaa"), 80);
}

TEST(Gestalt, RunMayOverrunTheRegionInTheFirstText)
{
    // The first run "baaa" lies at (2, 5).
    const matching::CommonRun first = matching::LongestCommonRun("bbaaab", "bbbabaaa", 1, 6, 1, 8);
    EXPECT_EQ(first.Length, 4);
    EXPECT_EQ(first.StartA, 2);
    EXPECT_EQ(first.StartB, 5);
    // The left pair (1..1, 1..4): "bb" at (1, 1) runs on past position 1 of the first text.
    const matching::CommonRun left = matching::LongestCommonRun("bbaaab", "bbbabaaa", 1, 1, 1, 4);
    EXPECT_EQ(left.Length, 2);
    EXPECT_EQ(left.StartA, 1);
    EXPECT_EQ(left.StartB, 1);
    // The right pair after it starts beyond its own end and is still examined once: "a" at (3, 4).
    const matching::CommonRun right = matching::LongestCommonRun("bbaaab", "bbbabaaa", 3, 1, 3, 4);
    EXPECT_EQ(right.Length, 1);
    EXPECT_EQ(right.StartA, 3);
    EXPECT_EQ(right.StartB, 4);
    EXPECT_EQ(matching::GestaltSimilarity("bbaaab", "bbbabaaa"), 100);
}

TEST(Gestalt, LengthLimitIs255Bytes)
{
    const std::string longest(255, 'a');
    const std::string tooLong(256, 'a');
    // 255 bytes still scores; 256 on either side scores 0, as does an empty text.
    EXPECT_EQ(matching::GestaltSimilarity(longest, longest), 100);
    EXPECT_EQ(matching::GestaltSimilarity(tooLong, tooLong), 0);
    EXPECT_EQ(matching::GestaltSimilarity(tooLong, "a"), 0);
    EXPECT_EQ(matching::GestaltSimilarity("a", tooLong), 0);
    EXPECT_EQ(matching::GestaltSimilarity("", "a"), 0);
}

TEST(Gestalt, CaseDifferencesCountForGestaltAndContainmentButNotForRuns)
{
    EXPECT_EQ(matching::GestaltSimilarity("Beatles", "beatles"), 86); // 12 of 14 bytes
    EXPECT_EQ(matching::RunSimilarity("Beatles", "beatles"), 100);
    // Containment compares bytes exactly, so a case difference defeats it.
    EXPECT_FALSE(matching::ContainsEntry("Beatles", "beatles"));
}

// Each step leaves a two-byte left pair pending (separators that never match) and descends to
// the right, so far more than 25 pairs wait at once.
TEST(Gestalt, ManyPendingPairsNeedNoFixedLimit)
{
    std::string a;
    std::string b;
    for (int i = 0; i < 85; ++i) {
        // Bytes 0x80 onward give each triple a separator found nowhere else.
        const char unique = static_cast<char>(0x80 + i);
        a += std::string("XX") + unique;
        b += std::string("YY") + unique;
    }
    // 85 triples of 3 bytes sit exactly on the 255-byte limit.
    ASSERT_EQ(a.size(), 255u);
    // 85 runs of one byte: 170 of 510 bytes.
    EXPECT_EQ(matching::GestaltSimilarity(a, b), 33);
    EXPECT_EQ(reference::GestaltSimilarity(a, b), 33);
}

TEST(RunMeasure, BlanksAreRemovedButCountForTheEqualityTest)
{
    EXPECT_EQ(matching::RunSimilarity("ab cd", "ABCD"), 100); // one run of 4 over 4 bytes
    EXPECT_EQ(matching::RunSimilarity(" ", "abc"), 0);
    // Blank removal comes first, so two blanks leave empty texts scoring 0 rather than equal ones
    // scoring 100.
    EXPECT_EQ(matching::RunSimilarity(" ", " "), 0); // empty after blanks go, before the equality test
    EXPECT_EQ(matching::RunSimilarity("", ""), 0);
}

TEST(RunMeasure, ARunMayStartOnTheLastByteOfThePreviousOneAndCountItTwice)
{
    // Runs "aaa" (3), "bab" (3) and "baa" (3) in "babbbaaa": 9 of 8 bytes, 112 per cent.
    EXPECT_EQ(matching::RunSimilarity("aaababaa", "babbbaaa"), 112);
    EXPECT_EQ(reference::RunSimilarity("aaababaa", "babbbaaa", 3), 112);
}

TEST(RunMeasure, EqualityIgnoresCyrillicCaseButTheScanDoesNot)
{
    const std::string upper = "\xC0\xD0\xC8\xDF"; // АРИЯ
    const std::string lower = "\xE0\xF0\xE8\xFF"; // ария
    EXPECT_EQ(matching::RunSimilarity(upper, lower), 100);
    // Once the texts differ, the scan folds only ASCII letters: "ABCD" meets "abcd" (4 of 9 bytes)
    // but the Cyrillic letters do not meet.
    EXPECT_EQ(matching::RunSimilarity("ABCD" + upper + "!", "abcd" + lower + "?"), 44);
    EXPECT_EQ(matching::RunSimilarity(upper + "!", lower + "?"), 0);
}

struct PercentCase
{
    std::string_view Name;
    unsigned Total, Length;
    int Expected;
};

// Fractions on which the extended arithmetic ends one below the exact floor.
constexpr PercentCase ExtendedCases[] = {
    {"t21_of_35", 21, 35, 59},    {"t42_of_70", 42, 70, 59},     {"t148_of_185", 148, 185, 79},
    {"all_of_97", 97, 97, 99},    {"all_of_149", 149, 149, 99},  {"all_of_185", 185, 185, 99},
    {"all_of_194", 194, 194, 99}, {"all_of_100", 100, 100, 100}, {"all_of_1", 1, 1, 100},
    {"none", 0, 35, 0},           {"half_of_6", 3, 6, 50},
};

class ExtendedPercentTable : public testing::TestWithParam<PercentCase>
{};

TEST_P(ExtendedPercentTable, TruncatesTheExtendedProduct)
{
    // The quotient 100 / length is rounded before the multiply, so a product that should be
    // exactly 60, as for 21 of 35, lands just below and truncates to 59.
    EXPECT_EQ(matching::detail::ExtendedPercent(GetParam().Total, GetParam().Length), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ExtendedPercentTable, testing::ValuesIn(ExtendedCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(RunMeasure, ExtendedPercentMatchesX87LongDoubleEverywhere)
{
    // The comparison holds only where long double is the 80-bit format.
    if (!reference::HasExtendedLongDouble())
        GTEST_SKIP() << "long double is not the 80-bit extended format here";
    int checked = 0;
    for (unsigned length = 1; length <= 1100; ++length) {
        // volatile keeps the quotient and product as stored long double values, each rounded
        // before the next step.
        const volatile long double quotient = 100.0L / static_cast<long double>(length);
        // total goes up to twice the length, covering scores up to 200.
        for (unsigned total = 0; total <= 2 * length; ++total) {
            const volatile long double product = quotient * static_cast<long double>(total);
            const int expected = static_cast<int>(product);
            ASSERT_EQ(matching::detail::ExtendedPercent(total, length), expected) << total << " of " << length;
            ++checked;
        }
    }
    // Guards against the loops checking nothing.
    EXPECT_GT(checked, 0);
}

TEST(RunMeasure, WorkedFractionFromTexts)
{
    // 35 bytes against 35: one counted run of 21 bytes gives 59, not 60.
    const std::string a = std::string(21, 'a') + std::string(14, 'x');
    const std::string b = std::string(21, 'a') + std::string(14, 'y');
    // The 14 bytes of "x" and "y" never meet, so only the 21-byte run counts.
    EXPECT_EQ(matching::RunSimilarity(a, b), 59);
}

TEST(Containment, NeedsThreeBytesOnBothSides)
{
    EXPECT_FALSE(matching::ContainsEntry("ab", "abc"));
    EXPECT_FALSE(matching::ContainsEntry("abc", "ab"));
    // Either text may contain the other once both have at least three bytes.
    EXPECT_TRUE(matching::ContainsEntry("abc", "xabcx"));
    EXPECT_TRUE(matching::ContainsEntry("xabcx", "abc"));
    // StartsWithEntry needs the first text at the start of the second: "abc" starts "abcx", but
    // "xabcx" is not at the start of "abc".
    EXPECT_FALSE(matching::StartsWithEntry("xabcx", "abc"));
    EXPECT_TRUE(matching::StartsWithEntry("abc", "abcx"));
    EXPECT_FALSE(matching::ContainsEntry("abd", "abc")); // equal lengths: only equality counts
}

TEST(Gestalt, LongestCommonRunRejectsRegionsOutsideTheTexts)
{
    // Positions are 1-based, so a start of 0 or an end past a text gives no run.
    EXPECT_EQ(matching::LongestCommonRun("abc", "abc", 0, 3, 1, 3).Length, 0);
    EXPECT_EQ(matching::LongestCommonRun("abc", "abc", 1, 4, 1, 3).Length, 0);
    EXPECT_EQ(matching::LongestCommonRun("abc", "abc", 1, 3, 1, 4).Length, 0);
    // A second region whose start passes its end gives no run, unlike the first region, which may
    // start past its end and still be examined.
    EXPECT_EQ(matching::LongestCommonRun("abc", "abc", 1, 3, 3, 2).Length, 0);
    EXPECT_EQ(matching::LongestCommonRun("abc", "abc", 1, 3, 1, 3).Length, 3);
}

} // namespace
