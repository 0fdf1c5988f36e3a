#pragma once

// The similarity measures on comparison forms. Exact integer / Boolean functions: every scan
// order, skip and rounding decides which albums a search reports. No heap allocation; all
// functions are pure and thread-safe.

#include <string_view>

namespace orvantis::matching {

// [1] Per cent (0..100) of both texts covered by common runs found recursively, longest first.
// 0 when a or b is empty or longer than 255 bytes.
int GestaltSimilarity(std::string_view a, std::string_view b) noexcept;

// The first longest common run of the region pair a[a1..b1], b[a2..b2] (1-based, inclusive) in
// the specified scan order; Length 0 when none. Positions are 1-based.
struct CommonRun
{
    int Length = 0;
    int StartA = 0;
    int StartB = 0;
};
CommonRun LongestCommonRun(std::string_view a, std::string_view b, int a1, int b1, int a2, int b2) noexcept;

// [2] Per cent of the longer blank-free text covered by runs of at least minRun bytes found by a
// forward scan; not symmetric.
int RunSimilarity(std::string_view a, std::string_view b, int minRun = 3) noexcept;

// [3] Both at least 3 bytes and the shorter (b when equal) occurs in the longer.
bool ContainsEntry(std::string_view a, std::string_view b) noexcept;
// Both at least 3 bytes and the longer (a when equal) begins with the shorter (b when equal).
bool StartsWithEntry(std::string_view a, std::string_view b) noexcept;

} // namespace orvantis::matching
