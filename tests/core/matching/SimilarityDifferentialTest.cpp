// The optimised measures against the plain reference renderings on fixed-seed corpora: short
// texts over small alphabets (many equal runs, overruns, deep stacks), long texts near the
// 255-byte limit, and mutated copies (long common runs).

#include "core/matching/Similarity.h"
#include "support/reference/SimilarityReference.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace matching = orvantis::matching;
namespace reference = orvantis::reference;

namespace {

// One mt19937 drives texts, mutations and region picks in call order, so a seed fixes the whole
// sequence; reordering calls changes every later value.
class Corpus
{
  public:
    explicit Corpus(unsigned seed) : m_random(seed) {}

    // Length is drawn first, uniformly in minLength..maxLength, then each byte uniformly from the
    // alphabet.
    std::string Text(std::string_view alphabet, int minLength, int maxLength)
    {
        std::string out(static_cast<std::size_t>(Uniform(minLength, maxLength)), ' ');
        for (char& c : out)
            c = alphabet[static_cast<std::size_t>(Uniform(0, static_cast<int>(alphabet.size()) - 1))];
        return out;
    }

    // A copy with a few substitutions, deletions and insertions.
    std::string Mutate(const std::string& text, std::string_view alphabet)
    {
        std::string out = text;
        // 0 to 4 edits, so some copies stay equal to the original.
        const int edits = Uniform(0, 4);
        for (int e = 0; e < edits; ++e) {
            const char c = alphabet[static_cast<std::size_t>(Uniform(0, static_cast<int>(alphabet.size()) - 1))];
            // pos may equal out.size(), which lets an insertion append; substitution and deletion
            // skip that end position.
            const auto pos = static_cast<std::size_t>(Uniform(0, static_cast<int>(out.size())));
            switch (Uniform(0, 2)) {
            case 0:
                if (pos < out.size())
                    out[pos] = c;
                break;
            case 1:
                if (pos < out.size())
                    out.erase(pos, 1);
                break;
            default:
                out.insert(pos, 1, c);
                break;
            }
        }
        return out;
    }

    // Both ends are inclusive.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

  private:
    std::mt19937 m_random;
};

std::vector<std::pair<std::string, std::string>> MakePairs(unsigned seed, int count)
{
    // Alphabets are taken in turn by pair index, mixing case, blanks and bytes above 0x7F.
    constexpr std::string_view alphabets[] = {
        "ab", "abc", "abcd", "aAbB ", "abcdefghijklmnopqrstuvwxyz", "\xE0\xE1\xC0\xC1 a"};
    Corpus corpus(seed);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int n = 0; n < count; ++n) {
        const std::string_view alphabet = alphabets[static_cast<std::size_t>(n) % std::size(alphabets)];
        // Every 20th pair is long, 200 to 258 bytes, crossing the 255-byte limit on both sides;
        // the others are 0 to 24 bytes and may be empty.
        const bool longTexts = n % 20 == 0; // the reference is slow on these
        const int low = longTexts ? 200 : 0;
        const int high = longTexts ? 258 : 24;
        std::string a = corpus.Text(alphabet, low, high);
        // Every third pair compares a with a mutated copy, so long common runs occur.
        std::string b = n % 3 == 0 ? corpus.Mutate(a, alphabet) : corpus.Text(alphabet, low, high);
        pairs.emplace_back(std::move(a), std::move(b));
    }
    return pairs;
}

TEST(SimilarityDifferential, GestaltAgreesWithReference)
{
    // Both argument orders are checked for every pair.
    for (const auto& [a, b] : MakePairs(20240601u, 4000)) {
        ASSERT_EQ(matching::GestaltSimilarity(a, b), reference::GestaltSimilarity(a, b)) << a << " | " << b;
        ASSERT_EQ(matching::GestaltSimilarity(b, a), reference::GestaltSimilarity(b, a)) << b << " | " << a;
    }
}

TEST(SimilarityDifferential, LongestCommonRunAgreesOnEveryReachableRegionShape)
{
    Corpus corpus(77u);
    for (const auto& [a, b] : MakePairs(5150u, 3000)) {
        // Regions start at 1, so an empty text has none to draw.
        if (a.empty() || b.empty())
            continue;
        const int la = static_cast<int>(a.size());
        const int lb = static_cast<int>(b.size());
        // Regions as the stack produces them, including a first part that starts beyond its end.
        const int b1 = corpus.Uniform(1, la);
        const int a1 = corpus.Uniform(1, std::min(la + 1, b1 + 3));
        const int a2 = corpus.Uniform(1, lb);
        const int b2 = corpus.Uniform(a2, lb);
        const matching::CommonRun fast = matching::LongestCommonRun(a, b, a1, b1, a2, b2);
        const reference::Run plain = reference::LongestCommonRun(a, b, a1, b1, a2, b2);
        ASSERT_EQ(fast.Length, plain.Length) << a << " | " << b << " " << a1 << ".." << b1 << ", " << a2 << ".." << b2;
        // Starts are compared only when a run exists.
        if (plain.Length > 0) {
            ASSERT_EQ(fast.StartA, plain.StartA);
            ASSERT_EQ(fast.StartB, plain.StartB);
        }
    }
}

// Lengths at the edges of the bit masks (16-byte blocks, 64-bit words, the 64-byte short texts,
// the 255-byte limit), with long runs (whole 8-byte steps and runs cut inside one), repeated
// patterns, equal texts, and a zero byte, which must not match the zero padding past a text.
TEST(SimilarityDifferential, GestaltAgreesWithReferenceAtMaskBoundaries)
{
    // Lengths sit on and beside 8, 16, 32, 64, 128, 192 and 255, and 256 lies one past the limit.
    constexpr int lengths[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 191, 192, 255, 256};
    using namespace std::string_view_literals;
    // The sv literal keeps the leading zero byte; the one-letter alphabet makes the texts equal or
    // all repeats.
    constexpr std::string_view alphabets[] = {"ab"sv, "a"sv, "abcdefghijklmnopqrstuvwxyz"sv, "\0a"sv, "ab\xFF\x80"sv};
    Corpus corpus(31337u);
    const auto textOf = [&corpus](std::string_view alphabet, int length, int shape) {
        std::string out;
        // Shape 0 is random; shapes 1 to 3 repeat a pattern of that many bytes, cut to length.
        if (shape == 0) { // random
            out = corpus.Text(alphabet, length, length);
        } else { // a short pattern repeated
            const std::string pattern = corpus.Text(alphabet, shape, shape);
            while (static_cast<int>(out.size()) < length)
                out += pattern;
            out.resize(static_cast<std::size_t>(length));
        }
        return out;
    };
    for (const std::string_view alphabet : alphabets)
        for (const int la : lengths)
            for (const int lb : lengths) {
                // One shape serves both a and an unrelated b.
                const int shape = corpus.Uniform(0, 3);
                const std::string a = textOf(alphabet, la, shape);
                // The same text, a mutated copy (long common runs) or an unrelated one.
                const int relation = corpus.Uniform(0, 2);
                // relation 0 keeps b equal to a, 1 mutates it, and 2 draws an unrelated text. The
                // resize then pads with alphabet[0] or cuts, so every (la, lb) pair is met
                // whatever the mutations did to the length.
                std::string b = relation == 2 ? textOf(alphabet, lb, shape) : a;
                if (relation == 1)
                    b = corpus.Mutate(a, alphabet);
                b.resize(static_cast<std::size_t>(lb), alphabet[0]);
                // Comparing a with itself as well covers equal texts at every length.
                for (const std::string& other : {b, a}) {
                    ASSERT_EQ(matching::GestaltSimilarity(a, other), reference::GestaltSimilarity(a, other))
                        << la << " x " << other.size() << " over " << alphabet.size() << " bytes, shape " << shape;
                    ASSERT_EQ(matching::GestaltSimilarity(other, a), reference::GestaltSimilarity(other, a))
                        << other.size() << " x " << la << " over " << alphabet.size() << " bytes, shape " << shape;
                }
            }
}

TEST(SimilarityDifferential, LongestCommonRunAgreesAtMaskBoundaries)
{
    constexpr int lengths[] = {1, 8, 9, 16, 17, 63, 64, 65, 128, 129, 255};
    Corpus corpus(4711u);
    for (const int la : lengths)
        for (const int lb : lengths)
            for (int n = 0; n < 20; ++n) {
                // The explicit length is needed because a plain string_view from the literal would
                // stop at the zero byte.
                const std::string_view alphabet = n % 2 == 0 ? "ab" : std::string_view("\0ab", 3);
                const std::string a = corpus.Text(alphabet, la, la);
                std::string b = corpus.Mutate(a, alphabet);
                b.resize(static_cast<std::size_t>(lb), 'a');
                const int b1 = corpus.Uniform(1, la);
                const int a1 = corpus.Uniform(1, std::min(la + 1, b1 + 3));
                const int a2 = corpus.Uniform(1, lb);
                const int b2 = corpus.Uniform(a2, lb);
                const matching::CommonRun fast = matching::LongestCommonRun(a, b, a1, b1, a2, b2);
                const reference::Run plain = reference::LongestCommonRun(a, b, a1, b1, a2, b2);
                ASSERT_EQ(fast.Length, plain.Length)
                    << la << " x " << lb << " " << a1 << ".." << b1 << ", " << a2 << ".." << b2;
                if (plain.Length > 0) {
                    ASSERT_EQ(fast.StartA, plain.StartA);
                    ASSERT_EQ(fast.StartB, plain.StartB);
                }
            }
}

TEST(SimilarityDifferential, RunSimilarityAgreesWithReference)
{
    for (const auto& [a, b] : MakePairs(4242u, 6000)) {
        // Minimum run 3 in both orders, and minimum run 1, where every single byte counts.
        ASSERT_EQ(matching::RunSimilarity(a, b, 3), reference::RunSimilarity(a, b, 3)) << a << " | " << b;
        ASSERT_EQ(matching::RunSimilarity(b, a, 3), reference::RunSimilarity(b, a, 3)) << b << " | " << a;
        ASSERT_EQ(matching::RunSimilarity(a, b, 1), reference::RunSimilarity(a, b, 1)) << a << " | " << b;
    }
}

TEST(SimilarityDifferential, ContainmentAgreesWithReference)
{
    for (const auto& [a, b] : MakePairs(99u, 6000)) {
        // Pieces of a make the true answers common.
        for (const std::string& other : {b, a.substr(a.size() / 3), a.substr(0, a.size() / 2)}) {
            ASSERT_EQ(matching::ContainsEntry(a, other), reference::ContainsEntry(a, other)) << a << " | " << other;
            ASSERT_EQ(matching::ContainsEntry(other, a), reference::ContainsEntry(other, a)) << other << " | " << a;
            ASSERT_EQ(matching::StartsWithEntry(a, other), reference::StartsWithEntry(a, other)) << a << " | " << other;
            ASSERT_EQ(matching::StartsWithEntry(other, a), reference::StartsWithEntry(other, a)) << other << " | " << a;
        }
    }
}

} // namespace
