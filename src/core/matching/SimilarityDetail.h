#pragma once

// Internals of the similarity measures, exposed for tests and benchmarks only.

#include <cstdint>

namespace orvantis::matching::detail {

// trunc((100 / length) * total) with both steps rounded to nearest-even in the 80-bit extended
// format (64-bit mantissa), computed exactly in integers so that every platform gives the
// same result. 0 when total is 0; length >= 1 and below 2^62. Pure and thread-safe.
int ExtendedPercent(std::uint64_t total, std::uint64_t length) noexcept;

// Capacity of GestaltSimilarity's pending-pair stack: the pending pairs cover disjoint, non-empty
// parts of the second text (at most 255 bytes), so this many always suffice.
inline constexpr int GestaltStackCapacity = 256;

} // namespace orvantis::matching::detail
