// The bounds that let the fast engine turn pairs down unscored: over every pair of short keys
// (and a sample of longer ones) no pair that reaches a threshold is turned down.

#include "core/matching/SimilarityBounds.h"

#include "core/matching/Similarity.h"
#include "core/matching/SimilarityDetail.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <array>
#include <bit>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace matching = orvantis::matching;

namespace {

// Every text of 1 .. maxLength bytes over the alphabet.
std::vector<std::string> AllTexts(const std::string& alphabet, std::size_t maxLength)
{
    // Texts are built one length at a time: `last` holds every text of the previous length,
    // starting from the empty string so that length 1 gives one text per letter, and the empty
    // text itself never enters the result. For k letters the count is k + k^2 + ... + k^maxLength,
    // so "ab" up to 8 gives 510 texts, and the pairwise tests below meet about 260,000 pairs.
    std::vector<std::string> texts;
    std::vector<std::string> last = {""};
    for (std::size_t length = 1; length <= maxLength; ++length) {
        std::vector<std::string> next;
        for (const std::string& t : last)
            for (const char c : alphabet)
                next.push_back(t + c);
        texts.insert(texts.end(), next.begin(), next.end());
        last = std::move(next);
    }
    return texts;
}

// 1 is the lowest tolerance a score can miss. 67 sits on a rounding edge. 101 and 120 lie above
// 100, which run scores can pass (112 in SimilarityTest), so a bound must still admit such pairs.
const int Tolerances[] = {1, 20, 50, 67, 80, 90, 99, 100, 101, 120};

// Alphabets: two letters, long enough for runs that overrun their region; three letters; 'A' and 'a' share a class (a
// class holding two bytes only loosens the bound); a blank, which RunSimilarity drops.
struct Alphabet
{
    const char* Name;
    std::string Letters;
    // Kept small because every test on an alphabet loops over all pairs, and the text count grows
    // as letters^MaxLength.
    std::size_t MaxLength;
};
const Alphabet Alphabets[] = {
    {"ab_long_and_repetitive", "ab", 8},
    {"abc", "abc", 5},
    {"class_shared_by_two_bytes", "aAb", 5},
    {"with_blank", "ab ", 5},
};

// Each Alphabet row runs the three pairwise tests below.
class ShortKeys : public testing::TestWithParam<Alphabet>
{};

TEST_P(ShortKeys, GestaltNeverExceedsItsBound)
{
    const std::vector<std::string> texts = AllTexts(GetParam().Letters, GetParam().MaxLength);
    // One filter per tolerance, built once, at the same index as in Tolerances; a probe depends on
    // b and the filter, so probes are rebuilt for each b.
    std::vector<matching::GestaltFilter> filters;
    for (const int t : Tolerances)
        filters.emplace_back(t);
    for (const std::string& b : texts) {
        std::vector<matching::GestaltProbe> probes;
        for (const matching::GestaltFilter& f : filters)
            probes.emplace_back(f, b);
        for (const std::string& a : texts) {
            const int score = matching::GestaltSimilarity(a, b);
            const int bound = matching::GestaltBound(a, b);
            // Soundness: a pair may be turned down only if its true score lies below the bound, so
            // the bound must never be below the score.
            ASSERT_LE(score, bound) << a << " / " << b;
            for (std::size_t t = 0; t < filters.size(); ++t) {
                // The probe sees only a's letter-class mask and length, yet must answer exactly
                // bound >= tolerance, so it has to be as tight as GestaltBound and not merely
                // never reject a pair that reaches.
                const bool may = probes[t].MayReach(matching::LetterClasses(a), static_cast<std::uint32_t>(a.size()));
                ASSERT_EQ(may, bound >= Tolerances[t]) << a << " / " << b << " at " << Tolerances[t];
                // Any a longer than LongestA for b's length must be refused outright, whatever its
                // letters.
                if (filters[t].LongestA(static_cast<std::uint32_t>(b.size())) < static_cast<int>(a.size())) {
                    ASSERT_FALSE(may) << a << " / " << b << " is longer than may reach " << Tolerances[t];
                }
            }
        }
    }
}

TEST_P(ShortKeys, RunSimilarityNeverExceedsItsBound)
{
    const std::vector<std::string> texts = AllTexts(GetParam().Letters, GetParam().MaxLength);
    for (const std::string& a : texts) {
        // a's counts are computed once per outer text; b's are recomputed inside, since each
        // pairing needs them.
        const matching::ClassCounts aPairs = matching::PairCounts(a);
        for (const std::string& b : texts) {
            const matching::ClassCounts bPairs = matching::PairCounts(b);
            if (orvantis::text::EqualsIgnoreCase(a, b))
                continue; // scores 100 before any scan: the callers test it apart
            const int score = matching::RunSimilarity(a, b, 3);
            for (const int p : Tolerances) {
                // Only tolerances the score reaches are checked; below the score the bound may
                // answer either way.
                if (score < p)
                    continue;
                // Both overloads must admit the pair: one takes a's full ClassCounts, the other
                // only a's classes and length.
                ASSERT_TRUE(matching::RunsMayReach(aPairs, bPairs.Classes, bPairs.Length, p)) << a << " / " << b;
                ASSERT_TRUE(matching::RunsMayReach(aPairs.Classes, aPairs.Length, bPairs.Classes, bPairs.Length, p))
                    << a << " / " << b;
            }
        }
    }
}

TEST_P(ShortKeys, ContainmentNeedsTheShorterTextsClasses)
{
    const std::vector<std::string> texts = AllTexts(GetParam().Letters, GetParam().MaxLength);
    for (const std::string& a : texts)
        for (const std::string& b : texts)
            if (matching::ContainsEntry(a, b)) {
                // Only one direction is required: a real containment must never be ruled out by
                // classes and lengths, while a yes here need not mean containment.
                ASSERT_TRUE(matching::ContainsMayHold(matching::LetterClasses(a), static_cast<std::uint32_t>(a.size()),
                                                      matching::LetterClasses(b), static_cast<std::uint32_t>(b.size())))
                    << a << " / " << b;
            }
}

// The lambda turns each row's Name into the test name suffix, so names must stay valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Bounds, ShortKeys, testing::ValuesIn(Alphabets),
                         [](const auto& row) { return std::string(row.param.Name); });

// Longer keys from a few syllables, so that runs and repeats abound.
TEST(LongerKeys, NeitherMeasureExceedsItsBound)
{
    // A fixed seed keeps the 300 texts, and so any failure, reproducible.
    std::mt19937 random(7);
    const char* const syllables[] = {"ka", "lo", "mer", "a", "ab", "ba", "aa", "b", "kal"};
    std::vector<std::string> texts;
    for (int i = 0; i < 300; ++i) {
        std::string t;
        // Each text has 1 to 12 syllables of 1 to 3 bytes, so up to 36 bytes.
        const int n = 1 + static_cast<int>(random() % 12);
        for (int s = 0; s < n; ++s)
            t += syllables[random() % std::size(syllables)];
        texts.push_back(t);
    }
    const matching::GestaltFilter filter(80);
    for (const std::string& b : texts) {
        const matching::GestaltProbe probe(filter, b);
        for (const std::string& a : texts) {
            ASSERT_LE(matching::GestaltSimilarity(a, b), matching::GestaltBound(a, b)) << a << " / " << b;
            // Here only the one-way rule is checked; exactness of MayReach is left to the
            // ShortKeys tests.
            if (matching::GestaltSimilarity(a, b) >= 80) {
                ASSERT_TRUE(probe.MayReach(matching::LetterClasses(a), static_cast<std::uint32_t>(a.size())));
            }
            // Threshold 90 for runs; case-equal texts are skipped as in
            // RunSimilarityNeverExceedsItsBound.
            if (matching::RunSimilarity(a, b, 3) >= 90 && !orvantis::text::EqualsIgnoreCase(a, b)) {
                const matching::ClassCounts bPairs = matching::PairCounts(b);
                ASSERT_TRUE(matching::RunsMayReach(matching::PairCounts(a), bPairs.Classes, bPairs.Length, 90))
                    << a << " / " << b;
            }
        }
    }
}

// The bound over 64 keys at once (bit planes) says of each key what the bound of one key says.
// The longest a that may reach is where the need, growing with a, first exceeds b.
TEST(Bounds, LongestAIsTheFirstLengthWhoseNeedExceedsB)
{
    constexpr std::uint32_t Max = matching::GestaltFilter::MaxLength;
    for (int tolerance = 1; tolerance <= 101; ++tolerance) {
        const matching::GestaltFilter filter(tolerance);
        for (std::uint32_t b = 1; b <= Max; ++b) {
            // Walks a up while b matched bytes still meet the need for total length a + b,
            // stopping at the first a + 1 that fails or at Max. At tolerance 80 with b = 4:
            // Need(10) = 4, so a reaches 6; Need(11) = 5 > 4 stops it, so LongestA(4) must be 6.
            // If even a = 1 fails, LongestA is 0.
            std::uint32_t a = 0;
            while (a < Max && static_cast<int>(b) >= filter.Need(a + 1 + b))
                ++a;
            ASSERT_EQ(filter.LongestA(b), static_cast<int>(a)) << "b " << b << " at " << tolerance;
        }
    }
}

TEST(Bounds, BlocksOfKeysAgreeWithOneKeyAtATime)
{
    std::mt19937 random(17);
    // Repeated 'a' makes shared classes common; the digit and the byte above 0x7F add classes
    // outside the plain letters.
    const std::string alphabet = "aaabbcdefgz0\xE0";
    const auto text = [&](std::size_t length) {
        std::string t;
        for (std::size_t i = 0; i < length; ++i)
            t += alphabet[random() % alphabet.size()];
        return t;
    };
    // Tolerance 0 is included because every score reaches it, so every bit of the block must come
    // back set.
    for (const int tolerance : {0, 20, 50, 67, 80, 90, 100, 101}) {
        const matching::GestaltFilter filter(tolerance);
        for (int round = 0; round < 300; ++round) {
            const std::string b = text(1 + random() % 40);
            const matching::GestaltProbe probe(filter, b);
            const auto length = static_cast<std::uint32_t>(1 + random() % 40);
            // All keys of a block share one length; 1 to 64 keys fill the planes partly, so bits
            // at and past count must come back clear, as they are in expected.
            const auto count = static_cast<std::uint32_t>(1 + random() % 64);
            // has[c] is a bit plane: bit i is set when key i holds class c, the per-key masks
            // turned on their side.
            std::array<std::uint64_t, 64> has{};
            std::uint64_t expected = 0;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint64_t classes = matching::LetterClasses(text(length));
                for (int c = 0; c < 64; ++c)
                    has[static_cast<std::size_t>(c)] |= ((classes >> c) & 1u) << i;
                expected |= std::uint64_t{probe.MayReach(classes, length)} << i;
            }
            // The block answer must equal the single-key answers bit for bit.
            ASSERT_EQ(probe.MayReachBlock(has, count, length), expected) << b << " at " << tolerance;
        }
    }
}

// The run bound over 64 keys at once says of each key what the bound of one key says.
TEST(Bounds, BlocksOfKeysAgreeWithOneKeyAtATimeForRuns)
{
    std::mt19937 random(23);
    const std::string alphabet = "aaabbcde A";
    const auto text = [&](std::size_t length) {
        std::string t;
        for (std::size_t i = 0; i < length; ++i)
            t += alphabet[random() % alphabet.size()];
        return t;
    };
    for (const int threshold : {0, 50, 90, 100, 120}) {
        for (int round = 0; round < 300; ++round) {
            // a may be empty, since random() % 40 can be 0.
            const std::string a = text(random() % 40);
            const matching::RunsProbe probe(a, threshold);
            const auto length = 1 + random() % 40;
            const auto count = static_cast<std::uint32_t>(1 + random() % 64);
            std::array<std::uint64_t, 64> has{};
            std::uint64_t expected = 0;
            std::uint32_t scanLength = 0;
            for (std::uint32_t i = 0; i < count; ++i) {
                std::string b = text(length);
                // Replacing blanks keeps every key of the block at the same pairs.Length, which
                // MayReachBlock takes only once.
                std::replace(b.begin(), b.end(), ' ', 'e'); // one length without blanks a block
                const matching::ClassCounts pairs = matching::PairCounts(b);
                // The last key's length stands for the whole block, which holds only because all
                // lengths are equal.
                scanLength = pairs.Length;
                for (int c = 0; c < 64; ++c)
                    has[static_cast<std::size_t>(c)] |= ((pairs.Classes >> c) & 1u) << i;
                expected |= std::uint64_t{matching::RunsMayReach(probe.Pairs(), pairs.Classes, pairs.Length, threshold)}
                            << i;
            }
            ASSERT_EQ(probe.MayReachBlock(has, count, scanLength), expected) << a << " at " << threshold;
        }
    }
}

// The fewest matched bytes that reach a tolerance, against the measure's own rounding.
TEST(Bounds, GestaltNeedIsTheFewestMatchedBytesThatReach)
{
    // Mirrors the measure's rounding: twice the matched bytes over both lengths, in tenths of a
    // percent, plus 5, then divided by 10. Example: 4 matched of 11 gives 8000 / 11 = 727, and
    // (727 + 5) / 10 = 73.
    const auto score = [](int matched, int lengths) { return (2 * matched * 1000 / lengths + 5) / 10; };
    // Tolerances run past both ends, so Need must also handle tolerances met by any count and ones
    // no count can meet. Lengths 2 to 510 cover two texts of 1 to 255 bytes.
    for (int tolerance = -5; tolerance <= 210; ++tolerance) {
        const matching::GestaltFilter filter(tolerance);
        for (std::uint32_t lengths = 2; lengths <= 510; ++lengths) {
            const int need = filter.Need(lengths);
            const int l = static_cast<int>(lengths);
            // need is the least count that reaches: need itself must reach when it is possible at
            // all, and need - 1 must fall short unless need is 0. A need above the lengths means
            // nothing reaches, as at tolerance 210.
            if (need <= l) {
                ASSERT_GE(score(need, l), tolerance) << lengths;
            }
            if (need > 0) {
                ASSERT_LT(score(need - 1, l), tolerance) << lengths;
            }
        }
    }
}

TEST(Bounds, TextsTooLongForTheGestaltMeasureReachNothing)
{
    const std::string longest(255, 'a');
    const std::string tooLong(256, 'a');
    EXPECT_EQ(matching::GestaltBound(longest, longest), 100);
    EXPECT_EQ(matching::GestaltBound(tooLong, longest), 0);
    EXPECT_EQ(matching::GestaltBound(longest, tooLong), 0);
    // An empty text has no bound above 0.
    EXPECT_EQ(matching::GestaltBound("", "a"), 0);
    const matching::GestaltFilter filter(1);
    EXPECT_FALSE(matching::GestaltProbe(filter, tooLong).MayReach(matching::LetterClasses("a"), 1));
    // Even a 256-byte b passes at tolerance 0, since every score reaches 0.
    EXPECT_TRUE(matching::GestaltProbe(matching::GestaltFilter(0), tooLong).MayReach(matching::LetterClasses("a"), 1))
        << "a tolerance of 0 is reached by every score";
}

// The measure's last step never gives more than the exact floor of 100 * total / length, which
// the run bound relies on.
TEST(Bounds, ExtendedPercentNeverExceedsTheExactFloor)
{
    // total goes up to 3 * length because run totals can pass the length, as in the 112 per cent
    // case.
    for (std::uint64_t length = 1; length <= 600; ++length)
        for (std::uint64_t total = 0; total <= 3 * length; ++total)
            ASSERT_LE(matching::detail::ExtendedPercent(total, length), static_cast<int>(100 * total / length))
                << total << " of " << length;
}

TEST(Bounds, CountBitsCountsEveryBit)
{
    std::mt19937_64 random(3);
    for (int i = 0; i < 10000; ++i) {
        // ANDing two random words leaves about a quarter of the bits set, giving sparser patterns
        // than one draw.
        const std::uint64_t x = random() & random();
        ASSERT_EQ(matching::CountBits(x), std::popcount(x));
    }
    EXPECT_EQ(matching::CountBits(~std::uint64_t{0}), 64);
    EXPECT_EQ(matching::CountBits(0), 0);
}

} // namespace
