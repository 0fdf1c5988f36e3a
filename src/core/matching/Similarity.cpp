#include "core/matching/Similarity.h"

#include "core/matching/SimilarityDetail.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvantis::matching {

namespace {

// Only the ASCII letters are folded by the scan, whatever the code page holds.
constexpr char AsciiUpper(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// A text with its blanks removed and its ASCII letters folded; no heap up to the inline capacity.
class ScanText
{
  public:
    explicit ScanText(std::string_view text)
    {
        char* out = m_inline.data();
        if (text.size() > m_inline.size()) {
            m_heap.resize(text.size());
            out = m_heap.data();
        }
        std::size_t n = 0;
        for (const char c : text)
            if (c != ' ')
                out[n++] = AsciiUpper(c);
        m_view = std::string_view(out, n);
    }
    ScanText(const ScanText&) = delete;
    ScanText& operator=(const ScanText&) = delete;

    std::string_view View() const noexcept { return m_view; }

  private:
    std::array<char, 256> m_inline; // uninitialised on purpose: hot path
    std::string m_heap;
    std::string_view m_view;
};

// The forward scan on folded texts (0-based here): a run moves both positions to its last
// byte, so the outer position also moves inside the inner loop; starts run up to the
// second-to-last byte of each text (both loops test after the pass, so a one-byte text is
// still tried once). Mismatches only step j on, so `next(c, from, to)` may jump straight to the
// next start in [from, to] where b holds c (npos when none).
template <typename Next>
std::uint64_t ForwardRunTotal(std::string_view a, std::string_view b, std::size_t minRun, const Next& next) noexcept
{
    const std::size_t la = a.size();
    const std::size_t lb = b.size();
    const std::size_t lastStart = lb >= 2 ? lb - 2 : 0;
    std::uint64_t total = 0;
    std::size_t i = 0;
    do {
        for (std::size_t j = next(a[i], 0, lastStart); j != std::string_view::npos;) {
            std::size_t n = 1;
            while (i + n < la && j + n < lb && a[i + n] == b[j + n])
                ++n;
            i += n - 1;
            j += n - 1;
            if (n >= minRun)
                total += n;
            ++j;
            j = j <= lastStart ? next(a[i], j, lastStart) : std::string_view::npos;
        }
        ++i;
    } while (i + 1 < la);
    return total;
}

// Byte by byte, for long texts.
struct PlainNext
{
    std::string_view B;
    std::size_t operator()(char c, std::size_t from, std::size_t to) const noexcept
    {
        for (std::size_t j = from; j <= to; ++j)
            if (B[j] == c)
                return j;
        return std::string_view::npos;
    }
};

// Positions of each byte value in a b of at most 64 bytes; only entries of bytes in a or b are
// initialised, and only those are read.
class ShortNext
{
  public:
    ShortNext(std::string_view a, std::string_view b) noexcept
    {
        for (const char c : a)
            m_inB[static_cast<unsigned char>(c)] = 0;
        for (const char c : b)
            m_inB[static_cast<unsigned char>(c)] = 0;
        for (std::size_t p = 0; p < b.size(); ++p)
            m_inB[static_cast<unsigned char>(b[p])] |= std::uint64_t{1} << p;
    }
    std::size_t operator()(char c, std::size_t from, std::size_t to) const noexcept
    {
        const std::uint64_t inRange = (~std::uint64_t{0} << from) & (~std::uint64_t{0} >> (63 - to));
        const std::uint64_t found = m_inB[static_cast<unsigned char>(c)] & inRange;
        return found != 0 ? static_cast<std::size_t>(std::countr_zero(found)) : std::string_view::npos;
    }

  private:
    std::array<std::uint64_t, 256> m_inB; // uninitialised on purpose: hot path
};

} // namespace

int RunSimilarity(std::string_view a, std::string_view b, int minRun) noexcept
{
    const ScanText a2(a);
    const ScanText b2(b);
    if (a2.View().empty() || b2.View().empty())
        return 0;
    if (text::EqualsIgnoreCase(a, b))
        return 100;
    const std::size_t run = minRun < 1 ? 1 : static_cast<std::size_t>(minRun);
    const std::uint64_t total = b2.View().size() <= 64
                                    ? ForwardRunTotal(a2.View(), b2.View(), run, ShortNext(a2.View(), b2.View()))
                                    : ForwardRunTotal(a2.View(), b2.View(), run, PlainNext{b2.View()});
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
