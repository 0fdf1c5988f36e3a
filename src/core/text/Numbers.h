#pragma once

// Small number helpers shared by column detection, search runs and the GUI.

#include <cstdint>
#include <string>

namespace orvantis::text {

// part * 100 / total rounded to the nearest integer, halves to the even neighbour; 0 when total is 0.
constexpr int PercentOf(std::int64_t total, std::int64_t part) noexcept
{
    if (total == 0)
        return 0;
    std::int64_t num = part * 100;
    std::int64_t den = total;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) { // floor division
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q % 2 != 0)))
        ++q;
    return static_cast<int>(q);
}

static_assert(PercentOf(3, 1) == 33);
static_assert(PercentOf(8, 1) == 12);
static_assert(PercentOf(8, 3) == 38);
static_assert(PercentOf(0, 5) == 0);
static_assert(PercentOf(30, 34) == 113);

} // namespace orvantis::text
