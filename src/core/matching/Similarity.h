#pragma once

// The similarity measures on comparison forms. Exact integer / Boolean functions: every scan
// order, skip and rounding decides which albums a search reports. All functions are pure and
// thread-safe and allocate nothing for texts up to 256 bytes (comparison keys).

#include <string_view>

namespace orvantis::matching {

// [1] Per cent (0..100, rounded half up) of both texts covered by common runs found recursively,
// longest first; bytes compared exactly. 0 when a or b is empty or longer than 255 bytes.
int GestaltSimilarity(std::string_view a, std::string_view b) noexcept;

// The first longest common run of the region pair a[a1..b1], b[a2..b2] (1-based, inclusive) in
// the measure's scan order; Length 0 when none. A run may extend past b1 (up to the end of a) but
// not past b2; a1 may exceed b1 (an empty region is still scanned once). Regions outside the texts
// (a1 < 1, a1 > size(a) + 1, b1 > size(a), a2 < 1, a2 > b2, b2 > size(b)) give Length 0.
struct CommonRun
{
    int Length = 0;
    int StartA = 0;
    int StartB = 0;
};
CommonRun LongestCommonRun(std::string_view a, std::string_view b, int a1, int b1, int a2, int b2) noexcept;

// [2] Per cent of the longer blank-free text covered by runs of at least minRun bytes found by a
// forward scan; not symmetric. 100 for texts equal ignoring case (Windows-1251 case tables), 0
// when either is empty without its blanks. May exceed 100 (a byte can count for two runs).
int RunSimilarity(std::string_view a, std::string_view b, int minRun = 3) noexcept;

// [3] Both at least 3 bytes and the shorter (b when equal) occurs in the longer.
bool ContainsEntry(std::string_view a, std::string_view b) noexcept;
// Both at least 3 bytes and the longer (a when equal) begins with the shorter (b when equal).
bool StartsWithEntry(std::string_view a, std::string_view b) noexcept;

} // namespace orvantis::matching
