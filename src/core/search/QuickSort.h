#pragma once

// The one in-place quicksort of the value lists. Both engines sort with it: the order it leaves
// ties in decides which candidate a probe meets first, and so which reason it keeps, so the fast
// engine must reproduce every permutation exactly.

#include <cstddef>
#include <utility>
#include <vector>

namespace orvantis::search::detail {

// Sorts positions lo..hi (inclusive) of a sequence seen through three calls: pivotAt(k) = the
// pivot taken from position k (the middle one), cmpAt(k, pivot) -> <0, 0, >0, swap(k, l). Ties
// stay where the exchanges leave them. After a partition the parts lo..j and i..hi are sorted
// independently of each other, so recursing into the smaller one and looping on the larger one
// gives the very same order as "left part first" while keeping the stack shallow. pause(n) is
// called before each partition of n elements; when it returns false the sort stops there (false),
// leaving the sequence in some order.
template <typename PivotAt, typename CompareAt, typename Swap, typename Pause>
bool QuickSortAt(int lo, int hi, const PivotAt& pivotAt, const CompareAt& cmpAt, const Swap& swap, const Pause& pause)
{
    while (lo < hi) {
        if (!pause(hi - lo + 1))
            return false;
        int i = lo;
        int j = hi;
        const auto pivot = pivotAt(lo + (hi - lo) / 2);
        do {
            while (cmpAt(i, pivot) < 0)
                ++i;
            while (cmpAt(j, pivot) > 0)
                --j;
            if (i <= j) {
                swap(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j && !QuickSortAt(lo, j, pivotAt, cmpAt, swap, pause))
                return false;
            lo = i;
        } else {
            if (i < hi && !QuickSortAt(i, hi, pivotAt, cmpAt, swap, pause))
                return false;
            hi = j;
        }
    }
    return true;
}

// The same on values[lo..hi]: pivot = pivotOf(the middle element), cmp(element, pivot).
template <typename T, typename PivotOf, typename Compare, typename Pause>
bool QuickSort(std::vector<T>& values, int lo, int hi, const PivotOf& pivotOf, const Compare& cmp, const Pause& pause)
{
    const auto at = [&values](int k) -> T& { return values[static_cast<std::size_t>(k)]; };
    return QuickSortAt(
        lo, hi, [&](int k) { return pivotOf(at(k)); }, [&](int k, const auto& pivot) { return cmp(at(k), pivot); },
        [&](int k, int l) { std::swap(at(k), at(l)); }, pause);
}

template <typename T, typename PivotOf, typename Compare>
void QuickSort(std::vector<T>& values, int lo, int hi, const PivotOf& pivotOf, const Compare& cmp)
{
    QuickSort(values, lo, hi, pivotOf, cmp, [](int) { return true; });
}

} // namespace orvantis::search::detail
