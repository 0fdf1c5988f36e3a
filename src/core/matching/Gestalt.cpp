// The gestalt measure and its longest-common-run search. The search is defined as a scan with
// its own skips (see PlainScan); the fast scan below visits fewer positions but must end in the
// same run for every input, which the tests check against a plain reference rendering.

#include "core/matching/Similarity.h"
#include "core/matching/SimilarityDetail.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvantis::matching {

namespace {

constexpr int MaxGestaltLength = 255;
constexpr int MaskedLength = 256; // texts up to this length use the bit masks

// Equal bytes at the start of a[i..] and b[j..] (1-based), at most `limit` pairs; the first pair
// is known to be equal.
inline int RunLength(const char* a, int i, const char* b, int j, int limit) noexcept
{
    int k = 1;
    while (k < limit && a[i - 1 + k] == b[j - 1 + k])
        ++k;
    return k;
}

// The scan of a region pair a[a1..b1] against b[a2..b2] (1-based, inclusive), as it is defined:
// for each start i in a, start positions j in b from a2; a run of k equal bytes moves j on by k
// (starts inside a run are skipped); a longer run shrinks the last starts e1 and e2 by the gain.
// Runs are bounded by b2 in b but only by the end of a, so they may overrun b1; the outer loop
// tests its condition after the pass, so an empty region in a (a1 > b1, after such an overrun)
// is still scanned once. Byte by byte, for texts too long for the masks.
CommonRun PlainScan(const char* a, int aLen, const char* b, int a1, int b1, int a2, int b2) noexcept
{
    CommonRun best;
    int e1 = b1;
    int e2 = b2;
    int i = a1;
    do {
        // Past the end of a nothing matches; a start beyond e2 cannot beat the best run.
        for (int j = a2; i <= aLen && j <= e2;) {
            if (a[i - 1] != b[j - 1]) {
                ++j;
                continue;
            }
            const int k = RunLength(a, i, b, j, std::min(b2 - j + 1, aLen - i + 1));
            if (k > best.Length) {
                e1 -= k - best.Length;
                e2 -= k - best.Length;
                best = {k, i, j};
            }
            j += k;
        }
        ++i;
    } while (i <= e1);
    return best;
}

// A set of 0-based positions below 64 * Words.
template <int Words> struct Bits
{
    std::array<std::uint64_t, Words> W;

    static Bits Zero() noexcept
    {
        Bits z;
        z.W.fill(0);
        return z;
    }
    // Positions below n (n may be 0 .. 64 * Words).
    static Bits Below(int n) noexcept
    {
        Bits out;
        for (int w = 0; w < Words; ++w) {
            const int inWord = n - 64 * w;
            out.W[static_cast<std::size_t>(w)] = inWord >= 64  ? ~std::uint64_t{0}
                                                 : inWord <= 0 ? 0
                                                               : (std::uint64_t{1} << inWord) - 1;
        }
        return out;
    }
    // Positions n and above (n may be 0 .. 64 * Words).
    static Bits From(int n) noexcept
    {
        Bits out = Below(n);
        for (std::uint64_t& w : out.W)
            w = ~w;
        return out;
    }
    Bits operator&(const Bits& o) const noexcept
    {
        Bits out;
        for (std::size_t w = 0; w < Words; ++w)
            out.W[w] = W[w] & o.W[w];
        return out;
    }
    bool Any() const noexcept
    {
        std::uint64_t any = 0;
        for (const std::uint64_t w : W)
            any |= w;
        return any != 0;
    }
    // Position p + d moves to p (d >= 1).
    Bits ShiftDown(int d) const noexcept
    {
        Bits out;
        if (d < 64) { // the usual case, without the word offset
            for (int w = 0; w < Words; ++w) {
                const std::uint64_t high = w + 1 < Words ? W[static_cast<std::size_t>(w) + 1] << (64 - d) : 0;
                out.W[static_cast<std::size_t>(w)] = (W[static_cast<std::size_t>(w)] >> d) | high;
            }
            return out;
        }
        const int q = d >> 6;
        const int r = d & 63;
        for (int w = 0; w < Words; ++w) {
            const int from = w + q;
            const std::uint64_t low = from < Words ? W[static_cast<std::size_t>(from)] >> r : 0;
            const std::uint64_t high =
                r != 0 && from + 1 < Words ? W[static_cast<std::size_t>(from) + 1] << (64 - r) : 0;
            out.W[static_cast<std::size_t>(w)] = low | high;
        }
        return out;
    }
    // Lowest position, or -1.
    int Lowest() const noexcept
    {
        for (int w = 0; w < Words; ++w)
            if (W[static_cast<std::size_t>(w)] != 0)
                return 64 * w + std::countr_zero(W[static_cast<std::size_t>(w)]);
        return -1;
    }
};

// For every position i of a, the positions of b that hold a[i] (bit p: b[p + 1]).
template <int Words> class MatchRows
{
  public:
    MatchRows(std::string_view a, std::string_view b) noexcept
    {
        alignas(16) std::array<char, std::size_t{64} * Words> padded{};
        std::memcpy(padded.data(), b.data(), b.size());
        const int blocks = static_cast<int>((b.size() + 15) / 16); // of 16 bytes, the rest stay 0
        const Bits<Words> inB = Bits<Words>::Below(static_cast<int>(b.size()));
        for (std::size_t i = 0; i < a.size(); ++i)
            m_rows[i] = EqualMask(padded.data(), blocks, a[i]) & inB;
    }

    // 1-based, 1 .. length of a.
    const Bits<Words>& Row(int i) const noexcept { return m_rows[static_cast<std::size_t>(i - 1)]; }

  private:
    static Bits<Words> EqualMask(const char* padded, int blocks, char c) noexcept
    {
        Bits<Words> out = Bits<Words>::Zero();
#if defined(__SSE2__)
        // Whole words of four blocks, built in a register; words past the blocks of b stay 0.
        const __m128i needle = _mm_set1_epi8(c);
        for (int w = 0; w < Words && 4 * w < blocks; ++w) {
            std::uint64_t word = 0;
            for (int k = 0; k < 4; ++k) {
                const __m128i bytes = _mm_load_si128(
                    reinterpret_cast<const __m128i*>(padded + std::ptrdiff_t{64} * w + std::ptrdiff_t{16} * k));
                const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, needle)));
                word |= std::uint64_t{found} << (16 * k);
            }
            out.W[static_cast<std::size_t>(w)] = word;
        }
#else
        for (int p = 0; p < 16 * blocks; ++p)
            out.W[static_cast<std::size_t>(p >> 6)] |= std::uint64_t{padded[p] == c} << (p & 63);
#endif
        return out;
    }

    std::array<Bits<Words>, MaskedLength> m_rows; // uninitialised on purpose: only rows of a are read
};

// PlainScan, skipping what cannot change its outcome: a row is scanned only when some start in
// it has a run longer than the best so far (a row that cannot improve changes nothing), and in a
// scanned row only the starts where b holds a[i] are visited (a mismatch only steps j on).
template <int Words>
CommonRun FastScan(const MatchRows<Words>& rows, const char* a, int aLen, const char* b, int a1, int b1, int a2,
                   int b2) noexcept
{
    using Set = Bits<Words>;
    const Set fromA2 = Set::From(a2 - 1);
    CommonRun best;
    int e1 = b1;
    int e2 = b2;
    Set toE2 = Set::Below(b2);
    int i = a1;
    do {
        if (i <= aLen) {
            Set starts = rows.Row(i) & fromA2 & toE2;
            // Starts whose run is longer than the best: a[i + d] = b[j + d] for d = 0 .. best,
            // within the region in b and the whole of a.
            // Rows after the first are at most e1 = b1 - best, so i + best stays inside a.
            Set longer = starts;
            // Starts are at most e2 = b2 - best, so j + best stays inside the region in b.
            for (int d = 1; d <= best.Length && longer.Any(); ++d)
                longer = longer & rows.Row(i + d).ShiftDown(d);
            if (longer.Any()) {
                // The walk ends after the last start that could beat the best: later ones only skip.
                for (int p = starts.Lowest(); (starts & longer).Any(); p = starts.Lowest()) {
                    const int j = p + 1;
                    const int k = RunLength(a, i, b, j, std::min(b2 - j + 1, aLen - i + 1));
                    if (k > best.Length) {
                        e1 -= k - best.Length;
                        e2 -= k - best.Length;
                        best = {k, i, j};
                        toE2 = Set::Below(e2);
                    }
                    // The next start is j + k or later, and not beyond e2.
                    starts = starts & Set::From(j + k - 1) & toE2;
                }
            }
        }
        ++i;
    } while (i <= e1);
    return best;
}

// Positions below n, for n in 0 .. 64: one load, no branch.
constexpr auto LowBitsTable = [] {
    std::array<std::uint64_t, 65> table{};
    for (int n = 1; n <= 64; ++n)
        table[static_cast<std::size_t>(n)] = (table[static_cast<std::size_t>(n - 1)] << 1) | 1;
    return table;
}();

constexpr std::uint64_t LowBits(int n) noexcept
{
    return LowBitsTable[static_cast<std::size_t>(n)];
}

// Equal bytes at the start of a[i..] and b[j..] (0-based offsets into buffers padded so that 8
// bytes can be read at any offset below 64), at most `limit` (1 .. 64) pairs. Eight pairs per
// step: most runs end within the first step.
inline int PaddedRunLength(const char* a, const char* b, int limit) noexcept
{
    if constexpr (std::endian::native == std::endian::little) {
        int k = 0;
        for (;;) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a + k, sizeof x);
            std::memcpy(&y, b + k, sizeof y);
            if (const std::uint64_t diff = x ^ y; diff != 0) {
                k += std::countr_zero(diff) >> 3;
                break;
            }
            k += 8;
            if (k >= limit)
                break;
        }
        return std::min(k, limit);
    } else {
        int k = 0;
        while (k < limit && a[k] == b[k])
            ++k;
        return k;
    }
}

#if defined(__GNUC__)
#define ORVANTIS_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define ORVANTIS_ALWAYS_INLINE inline
#endif

// Two texts of at most 64 bytes, copied into padded buffers, with for every position i of a the
// positions of b that hold a[i] (bit p: b[p + 1]).
class ShortTexts
{
  public:
    ShortTexts(std::string_view a, std::string_view b) noexcept
        : m_aLen(static_cast<int>(a.size())), m_bLen(static_cast<int>(b.size()))
    {
        std::memcpy(m_a.data(), a.data(), a.size());
        std::memcpy(m_b.data(), b.data(), b.size());
        switch ((m_bLen + 15) / 16) {
        case 1:
            BuildRows<1>();
            break;
        case 2:
            BuildRows<2>();
            break;
        case 3:
            BuildRows<3>();
            break;
        default:
            BuildRows<4>();
            break;
        }
    }

    ORVANTIS_ALWAYS_INLINE CommonRun Scan(int a1, int b1, int a2, int b2) const noexcept;

  private:
    template <int Blocks> void BuildRows() noexcept
    {
        const std::uint64_t inB = LowBits(m_bLen);
#if defined(__SSE2__)
        __m128i blocks[Blocks];
        for (int k = 0; k < Blocks; ++k)
            blocks[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(m_b.data() + std::ptrdiff_t{16} * k));
        for (int i = 0; i < m_aLen; ++i) {
            const __m128i needle = _mm_set1_epi8(m_a[static_cast<std::size_t>(i)]);
            std::uint64_t row = 0;
            for (int k = 0; k < Blocks; ++k) {
                const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(blocks[k], needle)));
                row |= std::uint64_t{found} << (16 * k);
            }
            m_rows[static_cast<std::size_t>(i)] = row & inB;
        }
#else
        for (int i = 0; i < m_aLen; ++i) {
            std::uint64_t row = 0;
            for (int p = 0; p < 16 * Blocks; ++p)
                row |= std::uint64_t{m_b[static_cast<std::size_t>(p)] == m_a[static_cast<std::size_t>(i)]} << p;
            m_rows[static_cast<std::size_t>(i)] = row & inB;
        }
#endif
        m_rows[static_cast<std::size_t>(m_aLen)] = 0;
        BuildPairs();
    }

    // Starts where a[i .. i + 1] = b[j .. j + 1]: two steps of the run test in one.
    void BuildPairs() noexcept
    {
        for (std::size_t i = 0; i < static_cast<std::size_t>(m_aLen); ++i)
            m_pairs[i] = m_rows[i] & (m_rows[i + 1] >> 1);
        m_pairs[static_cast<std::size_t>(m_aLen)] = 0;
    }

    // 1-based, 1 .. length of a.
    std::uint64_t Row(int i) const noexcept
    {
        return m_rows[static_cast<std::size_t>(i - 1)];
    }
    std::uint64_t Pair(int i) const noexcept
    {
        return m_pairs[static_cast<std::size_t>(i - 1)];
    }

    // Rows first .. last (bit i - 1) with a start in `window`, and those with a start of a run of
    // two or more in `pairWindow`; none when last < first.
    struct RowSets
    {
        std::uint64_t Any;
        std::uint64_t Pairs;
    };
    RowSets RowsMeeting(std::uint64_t window, std::uint64_t pairWindow, int first, int last) const noexcept
    {
        std::uint64_t rows = 0;
        std::uint64_t pairRows = 0;
#if defined(__SSE2__)
        // Two rows a step; the row after the last one of a is kept zero for this.
        const __m128i mask = _mm_set1_epi64x(static_cast<long long>(window));
        const __m128i pairMask = _mm_set1_epi64x(static_cast<long long>(pairWindow));
        const auto nonZero = [](__m128i pair) noexcept {
            const __m128i halves = _mm_cmpeq_epi32(pair, _mm_setzero_si128());
            const __m128i empty = _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
            return static_cast<std::uint64_t>(~_mm_movemask_pd(_mm_castsi128_pd(empty)) & 3);
        };
        for (int i = first; i <= last; i += 2) {
            const auto at = static_cast<std::size_t>(i - 1);
            const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_rows.data() + at));
            const __m128i twoPairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_pairs.data() + at));
            rows |= nonZero(_mm_and_si128(two, mask)) << (i - 1);
            pairRows |= nonZero(_mm_and_si128(twoPairs, pairMask)) << (i - 1);
        }
        return {rows & LowBits(last), pairRows & LowBits(last)};
#else
        for (int i = first; i <= last; ++i) {
            rows |= std::uint64_t{(Row(i) & window) != 0} << (i - 1);
            pairRows |= std::uint64_t{(Pair(i) & pairWindow) != 0} << (i - 1);
        }
        return {rows, pairRows};
#endif
    }

    // Zeroed so that the padding holds defined bytes; runs never count it (see the limits).
    alignas(16) std::array<char, 80> m_a{};
    alignas(16) std::array<char, 80> m_b{};
    std::array<std::uint64_t, 65> m_rows;  // uninitialised on purpose: only rows of a are read
    std::array<std::uint64_t, 65> m_pairs; // and pairs of rows of a
    int m_aLen;
    int m_bLen;
};

// FastScan for two short texts: only rows holding a start somewhere in b[a2..b2] are visited,
// and in each only when some start could beat the best run (a[i + d] = b[j + d] for d = 0 ..
// best, which stays inside b2 for every start up to e2 = b2 - best, and inside a because every
// row after the first is at most e1 = b1 - best). Within a row the walk stops after the last
// start that could beat the best: the later ones only skip.
CommonRun ShortTexts::Scan(int a1, int b1, int a2, int b2) const noexcept
{
    const std::uint64_t fromA2 = ~LowBits(a2 - 1);
    std::uint64_t window = LowBits(b2) & fromA2; // starts a2 .. e2
    // Row a1 is scanned whatever e1 says (the first pass); later rows only up to e1. Past the
    // end of a nothing matches. The first row with a start finds a run, so after it only rows
    // with a start of a run of two or more (up to e2 <= b2 - 1) can improve.
    const RowSets sets = RowsMeeting(window, LowBits(b2 - 1) & fromA2, a1, std::min(std::max(a1, b1), m_aLen));
    std::uint64_t rows = sets.Any & (~sets.Any + 1); // the lowest
    std::uint64_t later = sets.Pairs & ~rows;
    CommonRun best;
    int e1 = b1;
    int e2 = b2;
    while (rows != 0) {
        const int i = std::countr_zero(rows) + 1;
        rows = (rows & (rows - 1)) | later;
        later = 0;
        std::uint64_t starts = Row(i) & window;
        std::uint64_t longer = starts;
        int d = 1;
        for (; d < best.Length; d += 2)
            longer &= Pair(i + d) >> d;
        if (d == best.Length)
            longer &= Row(i + d) >> d;
        if (longer == 0)
            continue;
        const char* const ai = m_a.data() + (i - 1);
        const int aRest = m_aLen - i + 1;
        do {
            const int j = std::countr_zero(starts) + 1;
            const int k = PaddedRunLength(ai, m_b.data() + (j - 1), std::min(b2 - j + 1, aRest));
            if (k > best.Length) {
                e1 -= k - best.Length;
                e2 -= k - best.Length;
                best = {k, i, j};
                window = LowBits(e2) & fromA2;
                rows &= LowBits(std::max(e1, 0));
            }
            const int next = j + k - 1; // 0-based: the next start is j + k or later
            starts &= window & ~LowBits(std::min(next, 64));
        } while ((starts & longer) != 0);
    }
    return best;
}

struct Region
{
    std::int16_t A1, B1, A2, B2;
};

std::int16_t Pos(int value) noexcept
{
    return static_cast<std::int16_t>(value);
}

// The region scans over their prepared texts.
class ShortScanner
{
  public:
    ShortScanner(std::string_view a, std::string_view b) noexcept : m_texts(a, b) {}
    CommonRun operator()(int a1, int b1, int a2, int b2) const noexcept { return m_texts.Scan(a1, b1, a2, b2); }

  private:
    ShortTexts m_texts;
};

class LongScanner
{
  public:
    LongScanner(std::string_view a, std::string_view b) noexcept : m_rows(a, b), m_a(a), m_b(b) {}
    CommonRun operator()(int a1, int b1, int a2, int b2) const noexcept
    {
        return FastScan(m_rows, m_a.data(), static_cast<int>(m_a.size()), m_b.data(), a1, b1, a2, b2);
    }

  private:
    MatchRows<4> m_rows;
    std::string_view m_a;
    std::string_view m_b;
};

template <typename Scanner> int Gestalt(std::string_view a, std::string_view b) noexcept
{
    const Scanner scan(a, b);
    const int aLen = static_cast<int>(a.size());
    const int bLen = static_cast<int>(b.size());
    // Pending pairs cover disjoint, non-empty parts of b, so the stack never overflows; one
    // spare entry takes the write of a pair that is then not kept.
    std::array<Region, detail::GestaltStackCapacity + 1> stack; // uninitialised on purpose: hot path
    int top = 0;
    stack[static_cast<std::size_t>(top++)] = {1, Pos(aLen), 1, Pos(bLen)};
    int total = 0;
    while (top > 0) {
        const Region r = stack[static_cast<std::size_t>(--top)];
        const CommonRun run = scan(r.A1, r.B1, r.A2, r.B2);
        if (run.Length == 0)
            continue;
        total += 2 * run.Length;
        // The left pair goes on the stack before the right one; pairs of two one-byte parts are
        // dropped unexamined. Each pair is written and kept or not without a branch: which are
        // kept is hard to predict.
        const int l1 = run.StartA - 1;
        const int l2 = run.StartB - 1;
        const bool keepLeft = (run.StartA != r.A1) & (run.StartB != r.A2) & !((l1 == r.A1) & (l2 == r.A2));
        stack[static_cast<std::size_t>(top)] = {r.A1, Pos(l1), r.A2, Pos(l2)};
        top += keepLeft ? 1 : 0;
        const int r1 = run.StartA + run.Length - 1;
        const int r2 = run.StartB + run.Length - 1;
        const bool keepRight = (r1 != r.B1) & (r2 != r.B2) & !((r1 + 1 == r.B1) & (r2 + 1 == r.B2));
        stack[static_cast<std::size_t>(top)] = {Pos(r1 + 1), r.B1, Pos(r2 + 1), r.B2};
        top += keepRight ? 1 : 0;
    }
    return (total * 1000 / (aLen + bLen) + 5) / 10;
}

bool BothShort(std::string_view a, std::string_view b) noexcept
{
    return a.size() <= 64 && b.size() <= 64;
}

} // namespace

CommonRun LongestCommonRun(std::string_view a, std::string_view b, int a1, int b1, int a2, int b2) noexcept
{
    const auto aLen = static_cast<std::ptrdiff_t>(a.size());
    const auto bLen = static_cast<std::ptrdiff_t>(b.size());
    if (aLen > INT_MAX || bLen > INT_MAX || a1 < 1 || a2 < 1 || a2 > b2 || b2 > bLen || b1 > aLen || a1 > aLen + 1)
        return {};
    if (BothShort(a, b))
        return ShortScanner(a, b)(a1, b1, a2, b2);
    if (aLen <= MaskedLength && bLen <= MaskedLength)
        return LongScanner(a, b)(a1, b1, a2, b2);
    return PlainScan(a.data(), static_cast<int>(aLen), b.data(), a1, b1, a2, b2);
}

int GestaltSimilarity(std::string_view a, std::string_view b) noexcept
{
    if (a.empty() || b.empty() || a.size() > MaxGestaltLength || b.size() > MaxGestaltLength)
        return 0;
    // Equal texts are one run from the first bytes on, and nothing is left on either side.
    if (a == b)
        return 100;
    return BothShort(a, b) ? Gestalt<ShortScanner>(a, b) : Gestalt<LongScanner>(a, b);
}

} // namespace orvantis::matching
