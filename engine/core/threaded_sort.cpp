// Sorting on threads; see threaded_sort.h.
#include "engine/core/threaded_sort.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace korva {

namespace {

// Fewer values than this are sorted on the calling thread: the threads would cost more.
constexpr std::size_t kLeastSplit = std::size_t(1) << 16;
// Values drawn for the pivots, for each range.
constexpr std::size_t kDrawnPerRange = 64;

// Whether every two values that compare equal are the same bits.
bool ties_are_identical(std::span<const float> values) {
    return std::none_of(values.begin(), values.end(),
                        [](float v) { return std::isnan(v) || (v == 0 && std::signbit(v)); });
}

}  // namespace

void sort_on_threads(std::span<float> values, int threads) {
    const std::size_t n = values.size();
    if (threads <= 1 || n < kLeastSplit || !ties_are_identical(values)) {
        std::sort(values.begin(), values.end());
        return;
    }
    const auto ranges = static_cast<std::size_t>(threads);
    // Pivots from values drawn evenly over the input.
    std::vector<float> drawn;
    const std::size_t draws = ranges * kDrawnPerRange;
    for (std::size_t k = 0; k < draws; ++k) drawn.push_back(values[k * (n / draws)]);
    std::sort(drawn.begin(), drawn.end());
    // Range r holds the values below pivot r and not below pivot r - 1.
    std::vector<float*> ends = {values.data()};
    float* rest = values.data();
    float* const end = values.data() + n;
    for (std::size_t r = 1; r < ranges; ++r) {
        const float pivot = drawn[r * kDrawnPerRange];
        rest = std::partition(rest, end, [pivot](float v) { return v < pivot; });
        ends.push_back(rest);
    }
    ends.push_back(end);
    std::vector<std::thread> sorting;
    std::size_t r = 1;
    try {
        for (; r < ranges; ++r)
            sorting.emplace_back([from = ends[r], to = ends[r + 1]] { std::sort(from, to); });
    } catch (const std::system_error&) {
        // No thread to be had: the ranges left are sorted here.
        for (; r < ranges; ++r) std::sort(ends[r], ends[r + 1]);
    }
    std::sort(ends[0], ends[1]);
    for (std::thread& t : sorting) t.join();
}

}  // namespace korva
