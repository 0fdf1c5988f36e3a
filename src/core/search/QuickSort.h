#pragma once

// The one in-place quicksort of the value lists. Both engines sort with it: the order it leaves
// ties in decides which candidate a probe meets first, and so which reason it keeps, so the fast
// engine must reproduce every permutation exactly.

#include <cstddef>
#include <utility>
#include <vector>

namespace orvantis::search::detail {

// Sorts values[lo..hi] (inclusive): pivot = pivotOf(the middle element), cmp(element, pivot) ->
// <0, 0, >0; ties stay where the exchanges leave them. After a partition the parts lo..j and
// i..hi are sorted independently of each other, so recursing into the smaller one and looping on
// the larger one gives the very same order as "left part first" while keeping the stack shallow.
// pause(n) is called before each partition of n elements; when it returns false the sort stops
// there (false), leaving the values in some order.
template <typename T, typename PivotOf, typename Compare, typename Pause>
bool QuickSort(std::vector<T>& values, int lo, int hi, const PivotOf& pivotOf, const Compare& cmp, const Pause& pause)
{
    while (lo < hi) {
        if (!pause(hi - lo + 1))
            return false;
        int i = lo;
        int j = hi;
        const auto pivot = pivotOf(values[static_cast<std::size_t>(lo) + static_cast<std::size_t>(hi - lo) / 2]);
        do {
            while (cmp(values[static_cast<std::size_t>(i)], pivot) < 0)
                ++i;
            while (cmp(values[static_cast<std::size_t>(j)], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j && !QuickSort(values, lo, j, pivotOf, cmp, pause))
                return false;
            lo = i;
        } else {
            if (i < hi && !QuickSort(values, i, hi, pivotOf, cmp, pause))
                return false;
            hi = j;
        }
    }
    return true;
}

template <typename T, typename PivotOf, typename Compare>
void QuickSort(std::vector<T>& values, int lo, int hi, const PivotOf& pivotOf, const Compare& cmp)
{
    QuickSort(values, lo, hi, pivotOf, cmp, [](int) { return true; });
}

} // namespace orvantis::search::detail
