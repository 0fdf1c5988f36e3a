// Why the bounds hold.
//
// Gestalt. The measure adds 2k for every run of k bytes it takes, and (total * 1000 div
// (|a| + |b|) + 5) div 10 grows with total. A run's bytes in b lie inside the b-part of its region
// pair; the left pair ends in b before the run and the right pair starts after it, so the b-parts
// of all pairs ever stacked are disjoint from each other and from every earlier run. Each byte of b
// is therefore counted at most once, and only when a holds that byte (the run pairs it with one of
// a). So total / 2 <= |{j : b[j] occurs in a}| <= |b| - |{j : the class of b[j] is none of a's}|.
// Texts that are empty or longer than 255 bytes score 0. No bound of this kind holds with |a| in
// place of |b|: a run may overrun the end of its region in a, so bytes of a can count twice or
// more ("bbaaab" against "bbbabaaa" scores 100).
//
// Runs. Let a', b' be the texts without blanks, ASCII-folded as the scan compares them. After a
// run the scan's position in a' stays on the run's last byte and never moves back, so in a' the
// counted runs (at least 3 bytes each) follow each other and share at most one byte with their
// neighbours. A run is a common substring of a' and b', so it contains no adjacent pair of a' that
// b' lacks (a break). Cutting a' at its B breaks, every counted run lies inside one piece; in a
// piece of s bytes, R such runs need s >= 2R + 1 bytes and add up to at most s + R - 1, that is
// RunCover(s). RunCover(x) + RunCover(y) <= RunCover(x + y - 1), so the whole total is at most
// RunCover(|a'| - B); B is at least the number of a's pairs whose class b' lacks. The measure is
// trunc of 100 * total / max(|a'|, |b'|) computed with two roundings to 64-bit mantissas: when the
// exact quotient is not a whole number it lies at least 1 / max below the next one, far more than
// the roundings can add, so the result never exceeds the exact floor. Hence a result of at least p
// needs 100 * RunCover(|a'| - B) >= p * max(|a'|, |b'|). A text without bytes other than blanks
// scores 0, which the bound gives as well.

#include "core/matching/SimilarityBounds.h"

#include <algorithm>

namespace orvantis::matching {

namespace {

constexpr std::array<std::uint8_t, 256> ClassOfByte = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        if (c >= 'a' && c <= 'z')
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a');
        else if (c >= 'A' && c <= 'Z')
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A');
        else if (c >= '0' && c <= '9')
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(26 + c - '0');
        else
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(36 + c % 28);
    }
    return table;
}();

void Count(ClassCounts& counts, int cls) noexcept
{
    counts.Classes |= std::uint64_t{1} << cls;
    std::uint8_t& n = counts.Count[static_cast<std::size_t>(cls)];
    if (n < 255)
        ++n;
}

int GestaltScore(int matched, int lengths) noexcept
{
    return (2 * matched * 1000 / lengths + 5) / 10;
}

} // namespace

int LetterClass(unsigned char byte) noexcept
{
    return ClassOfByte[byte];
}

int PairClass(unsigned char first, unsigned char second) noexcept
{
    const unsigned mixed = (static_cast<unsigned>(first) * 0x9E3Du) ^ (static_cast<unsigned>(second) * 0x5BD1u);
    return static_cast<int>((mixed ^ (mixed >> 7)) & 63u);
}

ClassCounts LetterCounts(std::string_view text) noexcept
{
    ClassCounts counts;
    counts.Length = static_cast<std::uint32_t>(text.size());
    for (const char c : text)
        Count(counts, LetterClass(static_cast<unsigned char>(c)));
    return counts;
}

std::uint64_t LetterClasses(std::string_view text) noexcept
{
    std::uint64_t classes = 0;
    for (const char c : text)
        classes |= std::uint64_t{1} << LetterClass(static_cast<unsigned char>(c));
    return classes;
}

ClassCounts PairCounts(std::string_view text) noexcept
{
    ClassCounts counts;
    int previous = -1;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            continue;
        ++counts.Length;
        const unsigned char folded = AsciiFold(byte);
        if (previous >= 0)
            Count(counts, PairClass(static_cast<unsigned char>(previous), folded));
        previous = folded;
    }
    return counts;
}

int GestaltBound(std::string_view a, std::string_view b) noexcept
{
    const std::size_t max = GestaltFilter::MaxLength;
    if (a.empty() || b.empty() || a.size() > max || b.size() > max)
        return 0;
    const std::uint64_t classes = LetterClasses(a);
    int matched = 0;
    for (const char c : b)
        matched += (classes >> LetterClass(static_cast<unsigned char>(c))) & 1u ? 1 : 0;
    return GestaltScore(matched, static_cast<int>(a.size() + b.size()));
}

GestaltFilter::GestaltFilter(int tolerance) : m_everything(tolerance <= 0)
{
    // (2m * 1000 div L + 5) div 10 >= t  <=>  2000m >= (10t - 5) * L, so the fewest m is the ceiling
    // of (10t - 5) * L / 2000; more than either length means out of reach.
    for (std::uint32_t lengths = 2; lengths <= 2 * MaxLength; ++lengths) {
        const long long scaled = (10LL * tolerance - 5) * lengths;
        const long long matched = scaled <= 0 ? 0 : (scaled + 1999) / 2000;
        m_need[lengths] = static_cast<int>(std::min<long long>(matched, lengths + 1));
    }
    m_need[0] = m_need[1] = 1;
    // The need grows with |a|, so the lengths of a that may reach form a prefix: its end is the
    // first a (below MaxLength) where b falls short of the need, found by halving.
    for (std::uint32_t b = 1; b <= MaxLength; ++b) {
        std::uint32_t low = 0;
        std::uint32_t high = MaxLength;
        while (low < high) {
            const std::uint32_t a = (low + high) / 2;
            if (static_cast<int>(b) >= m_need[a + 1 + b])
                low = a + 1;
            else
                high = a;
        }
        m_longestA[b] = static_cast<int>(low);
    }
}

int GestaltFilter::LongestA(std::uint32_t lengthB) const noexcept
{
    if (m_everything)
        return 1 << 30;
    if (lengthB < 1 || lengthB > MaxLength)
        return 0;
    return m_longestA[lengthB];
}

std::uint64_t WithinAllowance(const ClassCounts& weights, const std::array<std::uint64_t, 64>& has, std::uint32_t count,
                              int allowed) noexcept
{
    const std::uint64_t valid = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    if (allowed < 0)
        return 0;
    if (allowed > 7) { // beyond the three-bit counters below: one text at a time
        std::uint64_t alive = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            int lacking = 0;
            for (std::uint64_t rest = weights.Classes; rest != 0; rest &= rest - 1) {
                const auto c = static_cast<std::size_t>(std::countr_zero(rest));
                lacking += ((has[c] >> i) & 1u) != 0 ? 0 : weights.Count[c];
            }
            alive |= std::uint64_t{lacking <= allowed} << i;
        }
        return alive;
    }
    // Every text's lacking weight in three bit planes; a sum past 7, or a single class weighing
    // more than allowed, puts a text out.
    std::uint64_t dead = 0;
    std::uint64_t plane[3] = {0, 0, 0};
    for (std::uint64_t rest = weights.Classes; rest != 0; rest &= rest - 1) {
        const auto c = static_cast<std::size_t>(std::countr_zero(rest));
        const std::uint64_t lacking = ~has[c];
        const int weight = weights.Count[c];
        if (weight > allowed) {
            dead |= lacking;
            continue;
        }
        std::uint64_t carry = 0;
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t add = (weight >> k) & 1 ? lacking : 0;
            const std::uint64_t sum = plane[k] ^ add ^ carry;
            carry = (plane[k] & add) | (carry & (plane[k] ^ add));
            plane[k] = sum;
        }
        dead |= carry;
    }
    // Sums above allowed, compared plane by plane from the highest.
    std::uint64_t greater = 0;
    std::uint64_t equal = ~std::uint64_t{0};
    for (int k = 2; k >= 0; --k) {
        if ((allowed >> k) & 1) {
            equal &= plane[k];
        } else {
            greater |= equal & plane[k];
            equal &= ~plane[k];
        }
    }
    return valid & ~dead & ~greater;
}

std::uint64_t GestaltProbe::MayReachBlock(const std::array<std::uint64_t, 64>& has, std::uint32_t count,
                                          std::uint32_t length) const noexcept
{
    if (m_filter.Everything())
        return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    const std::uint32_t b = m_letters.Length;
    if (length == 0 || b == 0 || length > GestaltFilter::MaxLength || b > GestaltFilter::MaxLength)
        return 0;
    return WithinAllowance(m_letters, has, count, static_cast<int>(b) - m_filter.Need(length + b));
}

int RunsProbe::AllowedBreaks(std::uint32_t otherScanLength) const noexcept
{
    const int own = static_cast<int>(m_pairs.Length);
    const std::int64_t longest = std::max(m_pairs.Length, otherScanLength);
    if (own == 0 || otherScanLength == 0) // as RunsMayReach: no run counts
        return m_threshold <= 0 || longest == 0 ? own : -1;
    int breaks = -1;
    while (breaks + 1 < own && std::int64_t{100} * RunCover(own - (breaks + 1)) >= m_threshold * longest)
        ++breaks;
    return breaks;
}

std::uint64_t RunsProbe::MayReachBlock(const std::array<std::uint64_t, 64>& has, std::uint32_t count,
                                       std::uint32_t scanLength) const noexcept
{
    return WithinAllowance(m_pairs, has, count, AllowedBreaks(scanLength));
}

bool RunsMayReach(const ClassCounts& aPairs, std::uint64_t bPairClasses, std::uint32_t bScanLength,
                  int threshold) noexcept
{
    int breaks = 0;
    for (std::uint64_t lacking = aPairs.Classes & ~bPairClasses; lacking != 0; lacking &= lacking - 1)
        breaks += aPairs.Count[static_cast<std::size_t>(std::countr_zero(lacking))];
    const std::int64_t longest = std::max(aPairs.Length, bScanLength);
    const int cover = aPairs.Length == 0 || bScanLength == 0 ? 0 : RunCover(static_cast<int>(aPairs.Length) - breaks);
    return std::int64_t{100} * cover >= threshold * longest;
}

bool RunsMayReach(std::uint64_t aPairClasses, std::uint32_t aScanLength, std::uint64_t bPairClasses,
                  std::uint32_t bScanLength, int threshold) noexcept
{
    const int breaks = CountBits(aPairClasses & ~bPairClasses);
    const std::int64_t longest = std::max(aScanLength, bScanLength);
    const int cover = aScanLength == 0 || bScanLength == 0 ? 0 : RunCover(static_cast<int>(aScanLength) - breaks);
    return std::int64_t{100} * cover >= threshold * longest;
}

} // namespace orvantis::matching
