// The last step of the run similarity, trunc((100 / L) * total) in the x87 80-bit extended
// format, done in integers. The extended format keeps a 64-bit mantissa; double (53 bits) and
// exact arithmetic both give other results for some pairs (21 of 35 must give 59, not 60).

#include "core/matching/SimilarityDetail.h"

#include <array>
#include <bit>
#include <climits>

namespace orvantis::matching::detail {

namespace {

// value = Mantissa * 2^-Shift, Mantissa in [2^63, 2^64).
struct Extended
{
    std::uint64_t Mantissa = 0;
    int Shift = 0;
};

constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;

// 100 / length by binary long division, rounded to nearest-even at 64 significant bits.
constexpr Extended HundredOver(std::uint64_t length)
{
    constexpr std::uint64_t dividend = 100;
    std::uint64_t rem = 0;
    std::uint64_t mantissa = 0;
    int bits = 0;
    int position = 6; // the highest set bit of 100
    for (;; --position) {
        const std::uint64_t bit = position >= 0 ? (dividend >> position) & 1u : 0u;
        rem = rem * 2 + bit;
        std::uint64_t q = 0;
        if (rem >= length) {
            rem -= length;
            q = 1;
        }
        if (bits > 0 || q != 0) {
            mantissa = mantissa * 2 + q;
            if (++bits == 64)
                break;
        }
    }
    // The rest of the quotient is rem / length of one unit in the last place.
    const bool roundUp = rem * 2 > length || (rem * 2 == length && (mantissa & 1u) != 0);
    int shift = -position;
    if (roundUp && ++mantissa == 0) {
        mantissa = TopBit;
        --shift;
    }
    return {mantissa, shift};
}

constexpr int TableSize = 512;

constexpr std::array<Extended, TableSize> MakeTable()
{
    std::array<Extended, TableSize> table{};
    for (int l = 1; l < TableSize; ++l)
        table[static_cast<std::size_t>(l)] = HundredOver(static_cast<std::uint64_t>(l));
    return table;
}

constexpr std::array<Extended, TableSize> HundredOverTable = MakeTable();

struct Wide
{
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
};

constexpr Wide Multiply(std::uint64_t x, std::uint64_t y) noexcept
{
    const std::uint64_t x0 = x & 0xFFFFFFFFu, x1 = x >> 32;
    const std::uint64_t y0 = y & 0xFFFFFFFFu, y1 = y >> 32;
    const std::uint64_t p00 = x0 * y0, p01 = x0 * y1, p10 = x1 * y0, p11 = x1 * y1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

} // namespace

int ExtendedPercent(std::uint64_t total, std::uint64_t length) noexcept
{
    if (total == 0 || length == 0 || length >> 62 != 0)
        return 0;
    if (total >> 62 != 0) // keeps the product below 2^126; no text comes near
        return INT_MAX;
    const Extended q = length < TableSize ? HundredOverTable[length] : HundredOver(length);
    // The product, rounded to nearest-even at 64 significant bits: keep * 2^(dropped - Shift).
    const Wide p = Multiply(total, q.Mantissa);
    std::uint64_t keep = p.Low;
    int dropped = 0;
    if (p.High != 0) {
        dropped = 64 - std::countl_zero(p.High);
        keep = (p.Low >> dropped) | (p.High << (64 - dropped));
        const std::uint64_t rest = p.Low & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        if ((rest > half || (rest == half && (keep & 1u) != 0)) && ++keep == 0) {
            keep = TopBit;
            ++dropped;
        }
    }
    const int right = q.Shift - dropped; // truncation toward zero
    if (right <= 0)
        return INT_MAX; // a quotient beyond any text length; never reached by real texts
    if (right >= 64)
        return 0;
    const std::uint64_t whole = keep >> right;
    return whole > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(whole);
}

} // namespace orvantis::matching::detail
