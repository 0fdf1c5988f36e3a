// Why the bounds hold.
//
// Gestalt. The measure adds 2k for every run of k bytes it takes, and (total * 1000 div
// (|a| + |b|) + 5) div 10 grows with total. A run's bytes in b lie inside the b-part of its region
// pair; the left pair ends in b before the run and the right pair starts after it, so the b-parts
// of all pairs ever stacked are disjoint from each other and from every earlier run. Each byte of b
// is therefore counted at most once, and only when a holds that byte (the run pairs it with one of
// a). So total / 2 <= |{j : b[j] occurs in a}| <= |b| - (classes that b has and a lacks), since each
// such class stands for at least one byte of b that a does not hold. Texts that are empty or longer
// than 255 bytes score 0. No bound of this kind holds with |a| in place of |b|: a run may overrun
// the end of its region in a, so bytes of a can count twice ("bbaaab" against "bbbabaaa" scores 100).
//
// Runs. Let a', b' be the texts without blanks, ASCII-folded as the scan compares them. After a
// run the scan's position in a' stays on the run's last byte and never moves back, so in a' the
// counted runs (at least 3 bytes each) follow each other and share at most one byte with their
// neighbours. A run is a common substring of a' and b', so it contains no adjacent pair of a' that
// b' lacks (a break). Cutting a' at its B breaks, every counted run lies inside one piece; in a
// piece of s bytes, R such runs need s >= 2R + 1 bytes and add up to at most s + R - 1, that is
// RunCover(s). RunCover(x) + RunCover(y) <= RunCover(x + y - 1), so the whole total is at most
// RunCover(|a'| - B), and B is at least the number of pair classes that a' has and b' lacks. The
// measure is trunc of 100 * total / max(|a'|, |b'|) computed with two roundings to 64-bit mantissas:
// when the exact quotient is not a whole number it lies at least 1 / max below the next one, far
// more than the roundings can add, so the result never exceeds the exact floor. Hence a result of
// at least p needs 100 * RunCover(|a'| - B) >= p * max(|a'|, |b'|). The measure's first two steps
// (a text without bytes other than blanks scores 0; texts equal ignoring case score 100) are
// mirrored as they are.

#include "core/search/fast/Bounds.h"

#include "core/text/Cp1251.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace orvantis::search::fast {

namespace {

int GestaltScore(int matched, int lengths) noexcept
{
    return (2 * matched * 1000 / lengths + 5) / 10;
}

} // namespace

int GestaltBound(const KeyFeatures& a, const KeyFeatures& b) noexcept
{
    const int max = GestaltFilter::MaxLength;
    if (a.Length == 0 || b.Length == 0 || a.Length > max || b.Length > max)
        return 0;
    const int matched = static_cast<int>(b.Length) - std::popcount(b.Letters & ~a.Letters);
    return GestaltScore(matched, static_cast<int>(a.Length + b.Length));
}

GestaltFilter::GestaltFilter(int tolerance) : m_everything(tolerance <= 0)
{
    for (int lengths = 2; lengths <= 2 * MaxLength; ++lengths) {
        int matched = 0;
        while (matched <= lengths && GestaltScore(matched, lengths) < tolerance)
            ++matched;
        m_need[static_cast<std::size_t>(lengths)] = matched; // lengths + 1 = out of reach
    }
    m_need[0] = m_need[1] = 1;
    // The need grows with |a|, so the lengths of a that may reach form a prefix.
    for (int b = 1; b <= MaxLength; ++b) {
        int a = 0;
        while (a < MaxLength && b >= m_need[static_cast<std::size_t>(a + 1 + b)])
            ++a;
        m_longestA[static_cast<std::size_t>(b)] = a;
    }
}

int GestaltFilter::LongestA(int lengthB) const noexcept
{
    if (m_everything)
        return 1 << 30;
    if (lengthB < 1 || lengthB > MaxLength)
        return 0;
    return m_longestA[static_cast<std::size_t>(lengthB)];
}

bool RunsMayReach(std::string_view aText, const KeyFeatures& a, std::string_view bText, const KeyFeatures& b,
                  int threshold) noexcept
{
    if (a.ScanLength == 0 || b.ScanLength == 0)
        return threshold <= 0;
    const std::int64_t longest = std::max(a.ScanLength, b.ScanLength);
    const int breaks = std::popcount(a.Pairs & ~b.Pairs);
    if (std::int64_t{100} * RunCover(static_cast<int>(a.ScanLength) - breaks) >= threshold * longest)
        return true;
    return a.Length == b.Length && threshold <= 100 && text::EqualsIgnoreCase(aText, bText);
}

} // namespace orvantis::search::fast
