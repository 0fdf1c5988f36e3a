#pragma once

// Upper bounds of the similarity measures from the key features alone, so that most pairs of a
// bucket are turned down without running the measure. Each bound is proved in Bounds.cpp and
// checked against the measures over every pair of short keys; a pair is only turned down when
// its bound is below the threshold, so results never change. Pure and thread-safe.

#include "core/search/fast/KeyPool.h"

#include <array>
#include <bit>
#include <string_view>

namespace orvantis::search::fast {

// The highest GestaltSimilarity(a, b) that the features allow.
int GestaltBound(const KeyFeatures& a, const KeyFeatures& b) noexcept;

// GestaltBound(a, b) >= tolerance as a table look-up, for the loops over a bucket.
class GestaltFilter
{
  public:
    explicit GestaltFilter(int tolerance);
    bool MayReach(const KeyFeatures& a, const KeyFeatures& b) const noexcept
    {
        if (m_everything)
            return true;
        if (a.Length == 0 || b.Length == 0 || a.Length > MaxLength || b.Length > MaxLength)
            return false;
        const int missing = std::popcount(b.Letters & ~a.Letters);
        return static_cast<int>(b.Length) - missing >= m_need[a.Length + b.Length];
    }
    // The longest a that may still reach the tolerance against a b of this length.
    int LongestA(int lengthB) const noexcept;
    bool Everything() const noexcept { return m_everything; }

    static constexpr int MaxLength = 255; // longer texts score 0

  private:
    bool m_everything = false;                   // tolerance <= 0: every score reaches it
    std::array<int, 2 * MaxLength + 1> m_need{}; // fewest matched bytes reaching the tolerance, by |a| + |b|
    std::array<int, MaxLength + 1> m_longestA{}; // by |b|
};

// Whether RunSimilarity(a, b, 3) >= threshold is possible. The texts are needed for the
// measure's own equality step.
bool RunsMayReach(std::string_view aText, const KeyFeatures& a, std::string_view bText, const KeyFeatures& b,
                  int threshold) noexcept;

// The most that counted runs can add up to over a piece of s bytes free of breaks.
constexpr int RunCover(int s) noexcept
{
    return s < 3 ? 0 : s - 1 + (s - 1) / 2;
}

} // namespace orvantis::search::fast
