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
    // Position p + d moves to p.
    Bits ShiftDown(int d) const noexcept
    {
        Bits out;
        const int q = d >> 6;
        const int r = d & 63;
        for (int w = 0; w < Words; ++w) {
            const int from = w + q;
            const std::uint64_t low = from < Words ? W[static_cast<std::size_t>(from)] >> r : 0;
            const std::uint64_t high =
                r != 0 && from + 1 < Words ? W[static_cast<std::size_t>(from + 1)] << (64 - r) : 0;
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
        alignas(16) std::array<char, 64 * Words> padded{};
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
        const __m128i needle = _mm_set1_epi8(c);
        for (int block = 0; block < blocks; ++block) {
            const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(padded + 16 * block));
            const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, needle)));
            out.W[static_cast<std::size_t>(block >> 2)] |= std::uint64_t{found} << (16 * (block & 3));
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
    const Set inRegion = Set::Below(b2);
    const Set fromA2 = Set::From(a2 - 1);
    CommonRun best;
    int e1 = b1;
    int e2 = b2;
    Set toE2 = inRegion;
    int i = a1;
    do {
        if (i <= aLen) {
            Set starts = rows.Row(i) & fromA2 & toE2;
            // Starts whose run is longer than the best: a[i + d] = b[j + d] for d = 0 .. best,
            // within the region in b and the whole of a.
            Set longer = starts;
            for (int d = 1; d <= best.Length && longer.Any(); ++d)
                longer = i + d <= aLen ? longer & (rows.Row(i + d) & inRegion).ShiftDown(d) : Set::Zero();
            if (longer.Any()) {
                for (int p = starts.Lowest(); p >= 0; p = starts.Lowest()) {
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

// Positions below n, for n of any sign.
constexpr std::uint64_t LowBits(int n) noexcept
{
    return n <= 0 ? 0 : n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// Where each byte value stands in a and in b, both at most 64 bytes (bit p: position p + 1).
// Only the entries of bytes that occur in a or b are initialised, and only those are read.
class ShortTexts
{
  public:
    ShortTexts(std::string_view a, std::string_view b) noexcept : A(a.data()), B(b.data())
    {
        for (const std::string_view text : {a, b})
            for (const char c : text) {
                m_inA[Index(c)] = 0;
                m_inB[Index(c)] = 0;
            }
        for (std::size_t p = 0; p < a.size(); ++p)
            m_inA[Index(a[p])] |= std::uint64_t{1} << p;
        for (std::size_t p = 0; p < b.size(); ++p)
            m_inB[Index(b[p])] |= std::uint64_t{1} << p;
    }
    // Starts j in b (bit j - 1) where b[j] = a[i]; rows i in a (bit i - 1) where a[i] = b[j].
    std::uint64_t Row(int i) const noexcept { return m_inB[Index(A[i - 1])]; }
    std::uint64_t Column(int j) const noexcept { return m_inA[Index(B[j - 1])]; }

    const char* A;
    const char* B;

  private:
    static std::size_t Index(char c) noexcept { return static_cast<unsigned char>(c); }

    std::array<std::uint64_t, 256> m_inA; // uninitialised on purpose: hot path
    std::array<std::uint64_t, 256> m_inB;
};

// FastScan for two short texts: only rows holding a start somewhere in b[a2..b2] are visited,
// and in each only when some start could beat the best run (a[i + d] = b[j + d] for d = 0 ..
// best, which stays inside b2 for every start up to e2 = b2 - best).
CommonRun ShortScan(const ShortTexts& t, int aLen, int a1, int b1, int a2, int b2) noexcept
{
    std::uint64_t rows = 0;
    for (int j = a2; j <= b2; ++j)
        rows |= t.Column(j);
    // Row a1 is scanned whatever e1 says (the first pass); later rows only up to e1.
    const std::uint64_t rowA1 = a1 <= 64 ? std::uint64_t{1} << (a1 - 1) : 0;
    rows &= ~LowBits(a1 - 1) & (LowBits(b1) | rowA1);
    const std::uint64_t fromA2 = ~LowBits(a2 - 1);
    std::uint64_t window = LowBits(b2) & fromA2; // starts a2 .. e2
    CommonRun best;
    int e1 = b1;
    int e2 = b2;
    while (rows != 0) {
        const int i = std::countr_zero(rows) + 1;
        rows &= rows - 1;
        std::uint64_t starts = t.Row(i) & window;
        std::uint64_t longer = starts;
        for (int d = 1; d <= best.Length && longer != 0; ++d)
            longer = i + d <= aLen ? longer & (t.Row(i + d) >> d) : 0;
        while (longer != 0 && starts != 0) {
            const int j = std::countr_zero(starts) + 1;
            const int k = RunLength(t.A, i, t.B, j, std::min(b2 - j + 1, aLen - i + 1));
            if (k > best.Length) {
                e1 -= k - best.Length;
                e2 -= k - best.Length;
                best = {k, i, j};
                window = LowBits(e2) & fromA2;
                rows &= LowBits(e1);
            }
            const int next = j + k - 1; // 0-based: the next start is j + k or later
            starts &= window & (next >= 64 ? 0 : ~std::uint64_t{0} << next);
        }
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
    ShortScanner(std::string_view a, std::string_view b) noexcept : m_texts(a, b), m_aLen(static_cast<int>(a.size())) {}
    CommonRun operator()(int a1, int b1, int a2, int b2) const noexcept
    {
        return ShortScan(m_texts, m_aLen, a1, b1, a2, b2);
    }

  private:
    ShortTexts m_texts;
    int m_aLen;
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
    // Pending pairs cover disjoint, non-empty parts of b, so the stack never overflows.
    std::array<Region, detail::GestaltStackCapacity> stack; // uninitialised on purpose: hot path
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
        // dropped unexamined.
        const int l1 = run.StartA - 1;
        const int l2 = run.StartB - 1;
        if (run.StartA != r.A1 && run.StartB != r.A2 && !(l1 == r.A1 && l2 == r.A2))
            stack[static_cast<std::size_t>(top++)] = {r.A1, Pos(l1), r.A2, Pos(l2)};
        const int r1 = run.StartA + run.Length - 1;
        const int r2 = run.StartB + run.Length - 1;
        if (r1 != r.B1 && r2 != r.B2 && !(r1 + 1 == r.B1 && r2 + 1 == r.B2))
            stack[static_cast<std::size_t>(top++)] = {Pos(r1 + 1), r.B1, Pos(r2 + 1), r.B2};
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
    return BothShort(a, b) ? Gestalt<ShortScanner>(a, b) : Gestalt<LongScanner>(a, b);
}

} // namespace orvantis::matching
