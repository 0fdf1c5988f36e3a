#include "core/matching/Similarity.h"

#include "core/matching/SimilarityDetail.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <string>

namespace orvantis::matching {

namespace {

constexpr int MaxGestaltLength = 255;

// The region scan on raw bytes: a[a1..b1] against b[a2..b2], 1-based, inputs already checked.
// Both loops test their condition after the pass, so an empty region in a (a1 > b1, after a run
// that overran b1) is still compared once. Runs may extend past b1 up to the end of a.
CommonRun ScanRegion(const char* a, int aLen, const char* b, int a1, int b1, int a2, int b2) noexcept
{
    int best = 0;
    int m1 = 0;
    int m2 = 0;
    int e1 = b1;
    int e2 = b2;
    int i = a1;
    do {
        // Past the end of a no byte can match; the pass would only step j through the region.
        if (i <= aLen) {
            const char c = a[i - 1];
            const int aLeft = aLen - i + 1;
            int j = a2;
            do {
                if (b[j - 1] != c) {
                    ++j;
                    continue;
                }
                const int limit = std::min(b2 - j + 1, aLeft);
                int k = 1;
                while (k < limit && a[i - 1 + k] == b[j - 1 + k])
                    ++k;
                if (k > best) {
                    e1 -= k - best;
                    e2 -= k - best;
                    best = k;
                    m1 = i;
                    m2 = j;
                }
                j += k;
            } while (j <= e2);
        }
        ++i;
    } while (i <= e1);
    return {best, m1, m2};
}

struct Region
{
    std::int16_t A1, B1, A2, B2;
};

std::int16_t Pos(int value) noexcept
{
    return static_cast<std::int16_t>(value);
}

} // namespace

CommonRun LongestCommonRun(std::string_view a, std::string_view b, int a1, int b1, int a2, int b2) noexcept
{
    const auto aLen = static_cast<std::ptrdiff_t>(a.size());
    const auto bLen = static_cast<std::ptrdiff_t>(b.size());
    if (aLen > INT_MAX || bLen > INT_MAX || a1 < 1 || a2 < 1 || a2 > b2 || b2 > bLen || b1 > aLen || a1 > aLen + 1)
        return {};
    return ScanRegion(a.data(), static_cast<int>(aLen), b.data(), a1, b1, a2, b2);
}

int GestaltSimilarity(std::string_view a, std::string_view b) noexcept
{
    if (a.empty() || b.empty() || a.size() > MaxGestaltLength || b.size() > MaxGestaltLength)
        return 0;
    const int aLen = static_cast<int>(a.size());
    const int bLen = static_cast<int>(b.size());
    std::array<Region, detail::GestaltStackCapacity> stack; // uninitialised on purpose: hot path
    int top = 0;
    stack[static_cast<std::size_t>(top++)] = {1, Pos(aLen), 1, Pos(bLen)};
    int total = 0;
    while (top > 0) {
        const Region r = stack[static_cast<std::size_t>(--top)];
        const CommonRun run = ScanRegion(a.data(), aLen, b.data(), r.A1, r.B1, r.A2, r.B2);
        if (run.Length == 0)
            continue;
        total += 2 * run.Length;
        // Pairs of two one-byte parts are dropped unexamined.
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

namespace {

// A text with its blanks removed; no heap for texts up to the inline capacity.
class BlankFree
{
public:
    explicit BlankFree(std::string_view text)
    {
        if (text.find(' ') == std::string_view::npos) {
            m_view = text;
            return;
        }
        char* out = m_inline.data();
        if (text.size() > m_inline.size()) {
            m_heap.resize(text.size());
            out = m_heap.data();
        }
        std::size_t n = 0;
        for (const char c : text)
            if (c != ' ')
                out[n++] = c;
        m_view = std::string_view(out, n);
    }
    BlankFree(const BlankFree&) = delete;
    BlankFree& operator=(const BlankFree&) = delete;

    std::string_view View() const noexcept { return m_view; }

private:
    std::array<char, 256> m_inline;
    std::string m_heap;
    std::string_view m_view;
};

// Only the ASCII letters are folded here, whatever the code page holds.
constexpr char AsciiUpper(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

std::uint64_t ForwardRunTotal(std::string_view a, std::string_view b, std::size_t minRun) noexcept
{
    const std::size_t la = a.size();
    const std::size_t lb = b.size();
    std::uint64_t total = 0;
    std::size_t i = 0; // 0-based here
    do {
        std::size_t j = 0;
        do {
            if (AsciiUpper(a[i]) == AsciiUpper(b[j])) {
                std::size_t n = 1;
                while (i + n < la && j + n < lb && AsciiUpper(a[i + n]) == AsciiUpper(b[j + n]))
                    ++n;
                i += n - 1; // the outer position moves inside the inner loop
                j += n - 1;
                if (n >= minRun)
                    total += n;
            }
            ++j;
        } while (j + 1 < lb);
        ++i;
    } while (i + 1 < la);
    return total;
}

} // namespace

int RunSimilarity(std::string_view a, std::string_view b, int minRun) noexcept
{
    const BlankFree a2(a);
    const BlankFree b2(b);
    if (a2.View().empty() || b2.View().empty())
        return 0;
    if (text::EqualsIgnoreCase(a, b))
        return 100;
    const std::size_t run = minRun < 1 ? 1 : static_cast<std::size_t>(minRun);
    const std::uint64_t total = ForwardRunTotal(a2.View(), b2.View(), run);
    return detail::ExtendedPercent(total, std::max(a2.View().size(), b2.View().size()));
}

bool ContainsEntry(std::string_view a, std::string_view b) noexcept
{
    if (a.size() < 3 || b.size() < 3)
        return false;
    return a.size() >= b.size() ? a.find(b) != std::string_view::npos : b.find(a) != std::string_view::npos;
}

bool StartsWithEntry(std::string_view a, std::string_view b) noexcept
{
    if (a.size() < 3 || b.size() < 3)
        return false;
    return a.size() >= b.size() ? a.starts_with(b) : b.starts_with(a);
}

} // namespace orvantis::matching
