#pragma once

// Upper bounds of the similarity measures from a few features of the texts, so that most pairs
// of a bucket are turned down without running the measure. Each bound is proved in SimilarityBounds.cpp and
// checked against the measures over every pair of short keys; a pair is only turned down when
// its bound is below the threshold, so results never change. Pure and thread-safe.

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace orvantis::matching {

// Set bits of a word (no popcnt instruction is assumed).
constexpr int CountBits(std::uint64_t x) noexcept
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// Classes of bytes and of adjacent byte pairs, 64 of each. Any mapping keeps the bounds sound
// (merging classes only loosens them); this one keeps letters and digits apart.
int LetterClass(unsigned char byte) noexcept;
int PairClass(unsigned char first, unsigned char second) noexcept;
// RunSimilarity's folding: only a-z become A-Z.
constexpr unsigned char AsciiFold(unsigned char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// A text's classes, with how many of its bytes (letters) or adjacent pairs without blanks,
// ASCII-folded (pairs) fall into each; counts stop at 255.
struct ClassCounts
{
    std::uint64_t Classes = 0;
    std::array<std::uint8_t, 64> Count{};
    std::uint32_t Length = 0; // bytes; for pairs, bytes other than blanks
};
ClassCounts LetterCounts(std::string_view text) noexcept;
ClassCounts PairCounts(std::string_view text) noexcept;
std::uint64_t LetterClasses(std::string_view text) noexcept;

// Of up to 64 texts given by their classes transposed (bit i of has[c]: text i has class c),
// those for which the weights of the classes they lack add up to at most `allowed` (bit i set);
// texts from `count` on are 0.
std::uint64_t WithinAllowance(const ClassCounts& weights, const std::array<std::uint64_t, 64>& has, std::uint32_t count,
                              int allowed) noexcept;

// ---- GestaltSimilarity ----

// The highest GestaltSimilarity(a, b) that the letters of a and b allow.
int GestaltBound(std::string_view a, std::string_view b) noexcept;

// The bound against one tolerance.
class GestaltFilter
{
  public:
    explicit GestaltFilter(int tolerance);
    // Every score reaches a tolerance of 0 or less.
    bool Everything() const noexcept { return m_everything; }
    // The longest a that may still reach the tolerance against a b of this length.
    int LongestA(std::uint32_t lengthB) const noexcept;
    // Fewest matched bytes that reach the tolerance with |a| + |b| = lengths (2 .. 510).
    int Need(std::uint32_t lengths) const noexcept { return m_need[lengths]; }

    static constexpr std::uint32_t MaxLength = 255; // longer texts score 0

  private:
    bool m_everything = false;
    std::array<int, 2 * MaxLength + 1> m_need{};
    std::array<int, MaxLength + 1> m_longestA{};
};

// One b against many a: whether GestaltSimilarity(a, b) may reach the filter's tolerance, from
// a's letter classes and length.
class GestaltProbe
{
  public:
    GestaltProbe(const GestaltFilter& filter, std::string_view b) noexcept
        : m_filter(filter), m_letters(LetterCounts(b))
    {}
    bool MayReach(std::uint64_t aClasses, std::uint32_t aLength) const noexcept
    {
        if (m_filter.Everything())
            return true;
        const std::uint32_t b = m_letters.Length;
        if (aLength == 0 || b == 0 || aLength > GestaltFilter::MaxLength || b > GestaltFilter::MaxLength)
            return false;
        // Bytes of b that a cannot pair with: at least one per class that a lacks, which turns
        // most pairs down without a loop; the others are counted byte by byte.
        const int allowed = static_cast<int>(b) - m_filter.Need(aLength + b);
        const std::uint64_t lacking = m_letters.Classes & ~aClasses;
        if (CountBits(lacking) > allowed)
            return false;
        int missing = 0;
        for (std::uint64_t rest = lacking; rest != 0; rest &= rest - 1)
            missing += m_letters.Count[static_cast<std::size_t>(LowestBit(rest))];
        return missing <= allowed;
    }

    // MayReach for up to 64 texts a of one length at once, given by their classes transposed:
    // bit i of has[c] tells whether text i holds a byte of class c. Bit i of the result is
    // MayReach(classes of text i, length); texts from `count` on are 0.
    std::uint64_t MayReachBlock(const std::array<std::uint64_t, 64>& has, std::uint32_t count,
                                std::uint32_t length) const noexcept;

  private:
    static int LowestBit(std::uint64_t x) noexcept { return std::countr_zero(x); }

    const GestaltFilter& m_filter;
    ClassCounts m_letters;
};

// ---- ContainsEntry ----

// Whether ContainsEntry(a, b) is possible: a text inside another holds no class that the other
// lacks, so the shorter one's classes (b's when the lengths are equal) must be among the longer's.
constexpr bool ContainsMayHold(std::uint64_t aClasses, std::uint32_t aLength, std::uint64_t bClasses,
                               std::uint32_t bLength) noexcept
{
    return aLength >= bLength ? (bClasses & ~aClasses) == 0 : (aClasses & ~bClasses) == 0;
}

// ---- RunSimilarity ----

// The most that counted runs can add up to over a piece of s bytes free of breaks.
constexpr int RunCover(int s) noexcept
{
    return s < 3 ? 0 : s - 1 + (s - 1) / 2;
}

// Whether RunSimilarity(a, b, 3) >= threshold is possible, from a's pairs with their counts (or
// only their classes: every class a has and b lacks is then one break) and b's pair classes. The
// measure's equality step is not covered: texts equal ignoring case score 100 whatever the bound.
bool RunsMayReach(const ClassCounts& aPairs, std::uint64_t bPairClasses, std::uint32_t bScanLength,
                  int threshold) noexcept;
bool RunsMayReach(std::uint64_t aPairClasses, std::uint32_t aScanLength, std::uint64_t bPairClasses,
                  std::uint32_t bScanLength, int threshold) noexcept;

// One text a against many b: RunsMayReach(a's pairs, b, threshold) for up to 64 b of one length
// without blanks, given by their pair classes transposed.
class RunsProbe
{
  public:
    RunsProbe(std::string_view a, int threshold) noexcept : m_pairs(PairCounts(a)), m_threshold(threshold) {}
    std::uint64_t MayReachBlock(const std::array<std::uint64_t, 64>& has, std::uint32_t count,
                                std::uint32_t scanLength) const noexcept;
    const ClassCounts& Pairs() const noexcept { return m_pairs; }

  private:
    // The most breaks that still let the total reach the threshold against a b of that length.
    int AllowedBreaks(std::uint32_t otherScanLength) const noexcept;

    ClassCounts m_pairs;
    int m_threshold;
};

} // namespace orvantis::matching
