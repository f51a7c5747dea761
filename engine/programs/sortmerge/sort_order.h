// The two orderings the engines build on: QSORT, the quicksort of an index array without
// recursion, and SIFTDN, the heap repair of the k-way merge. Both take a comparison giving
// -1, 0 or +1, so the load sort and the merge heap share them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace korva {

// QSORT: sorts a into ascending order of compare. Median of three, straight insertion for
// parts of 9 or fewer entries, and an explicit stack on which the smaller part is always
// taken first, so its depth stays below 64 for any length. Not stable.
template <typename T, typename Compare>
void QSORT(std::span<T> a, Compare compare) {
    constexpr int64_t kInsertionMax = 9;
    constexpr int kStackDepth = 64;
    if (a.size() < 2) return;
    std::array<int64_t, kStackDepth> lows{};
    std::array<int64_t, kStackDepth> highs{};
    int top = 0;
    lows[0] = 0;
    highs[0] = int64_t(a.size()) - 1;
    auto less = [&](int64_t i, int64_t j) { return compare(a[size_t(i)], a[size_t(j)]) < 0; };
    auto swap = [&](int64_t i, int64_t j) { std::swap(a[size_t(i)], a[size_t(j)]); };
    while (top >= 0) {
        const int64_t lo = lows[size_t(top)];
        const int64_t hi = highs[size_t(top)];
        if (lo >= hi) {
            --top;
            continue;
        }
        if (hi - lo + 1 <= kInsertionMax) {
            for (int64_t i = lo + 1; i <= hi; ++i) {
                for (int64_t j = i; j > lo && less(j, j - 1); --j) swap(j, j - 1);
            }
            --top;
            continue;
        }
        const int64_t mid = lo + (hi - lo) / 2;
        int64_t pick;
        if (less(lo, hi)) {
            pick = !less(mid, hi) ? hi : !less(mid, lo) ? mid : lo;
        } else {
            pick = !less(mid, lo) ? lo : !less(mid, hi) ? mid : hi;
        }
        swap(pick, hi);
        int64_t i = lo - 1;
        int64_t j = hi;
        for (;;) {
            ++i;
            while (less(i, hi)) ++i;
            --j;
            while (j > i && less(hi, j)) --j;
            if (i >= j) break;
            swap(i, j);
        }
        swap(i, hi);
        // The larger part stays on the stack; the smaller goes on top of it.
        if (i - lo < hi - i) {
            lows[size_t(top)] = i + 1;
            highs[size_t(top)] = hi;
            ++top;
            lows[size_t(top)] = lo;
            highs[size_t(top)] = i - 1;
        } else {
            lows[size_t(top)] = lo;
            highs[size_t(top)] = i - 1;
            ++top;
            lows[size_t(top)] = i + 1;
            highs[size_t(top)] = hi;
        }
    }
}

// SIFTDN: restores the heap order of heap[0..n-1] from entry i (0-based) down, the least entry
// on top; among equal children the left one is taken.
template <typename T, typename Compare>
void SIFTDN(std::span<T> heap, int32_t i, int32_t n, Compare compare) {
    auto cmp = [&](int32_t x, int32_t y) { return compare(heap[size_t(x)], heap[size_t(y)]); };
    for (;;) {
        const int32_t l = 2 * i + 1;
        if (l >= n) return;
        const int32_t r = l + 1;
        int32_t child = l;
        if (r < n && cmp(r, l) < 0) child = r;
        if (cmp(i, child) <= 0) return;
        std::swap(heap[size_t(i)], heap[size_t(child)]);
        i = child;
    }
}

}  // namespace korva
