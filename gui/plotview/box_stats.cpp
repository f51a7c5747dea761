/*
 * Turns plotted values into box statistics by two routes that end in the same rule.
 * ComputeGroupBoxes collects the valid floats of each group and has them sorted, while
 * ComputeBoxPlotStatistics counts 16-bit codes and reads the values off in code order. Both hand
 * ascending values and a sum taken in case order to SortedBoxStats, which calls
 * ComputeBoxQuartiles, so that the two routes agree to the last bit. A group without values leaves
 * its box untouched, so callers pass freshly constructed boxes to have it read as empty.
 */
#include "gui/plotview/box_stats.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "anacore/columns.h"

namespace korva::gui {

namespace {

// A neighbour beyond either end is replaced by the end value itself, so k = 0 gives (2 v[0] +
// v[1]) / 3.
float ThreePointMean(const float* v, int n, int k) {
    return (v[k] + v[std::min(k + 1, n - 1)] + v[std::max(k - 1, 0)]) / 3.0f;
}

}  // namespace

// v must be ascending, and table must hold at least pairs entries. Nothing is written when n is 0
// or less. Up to four values are handled case by case, with every percentile pair set to the
// median.
void ComputeBoxQuartiles(int n, const float* v, float& median, float& lower, float& upper, float* lowerValues,
                         float* upperValues, int pairs, const float* table) {
    auto fillAll = [&](float m, float lo, float hi, float percentile) {
        median = m, lower = lo, upper = hi;
        for (int p = 0; p < pairs; ++p) lowerValues[p] = upperValues[p] = percentile;
    };
    if (n <= 0) return;
    switch (n) {
        case 1: fillAll(v[0], v[0], v[0], v[0]); return;
        case 2: {
            const float m = (v[0] + v[1]) / 2;
            fillAll(m, m, m, m);
            return;
        }
        case 3: fillAll(v[1], v[1], v[1], v[1]); return;
        case 4: {
            const float m = (v[1] + v[2]) / 2;
            fillAll(m, v[1], v[2], m);
            return;
        }
        default: break;
    }
    median = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    // The quartiles lie n / 4 ranks in from each end, moved inwards by the remainder in quarters.
    // For 1 to 6, m = 1 and w = 0.5, giving 2 + 0.5 = 2.5 and 5 - 0.5 = 4.5. The small cases have
    // returned, so n is at least 5 and v[m + 1] exists.
    const int m = n / 4;
    const float w = static_cast<float>(n % 4) / 4.0f;
    lower = v[m] + w * (v[m + 1] - v[m]);
    upper = v[n - 1 - m] - w * (v[n - 1 - m] - v[n - 2 - m]);
    for (int p = 0; p < pairs; ++p) {
        // The 0.1 keeps a product that rounding left just under a whole number from being cut to
        // the rank below. For n = 21 and p = 0.10, k is 2 and the mirrored k2 is 18.
        const int k = static_cast<int>((n - 1) * table[p] + 0.1f);
        lowerValues[p] = ThreePointMean(v, n, k);
        const int k2 = static_cast<int>((1 - table[p]) * (n - 1) + 0.1f);
        upperValues[p] = ThreePointMean(v, n, k2);
    }
    if (upper < lower) std::swap(lower, upper);
    // Keeps the median strictly inside a box that has height. For 1 2 2 2 2 3 3 3 the quartiles
    // are 2 and 3 and the median 2, which becomes 2.5; with equal quartiles it is their common
    // value.
    if (median >= upper || median <= lower) median = lower + (upper - lower) / 2;
    // Done last, so that the pair matches the quartiles as finally ordered.
    if (pairs > 4) {
        lowerValues[4] = lower;
        upperValues[4] = upper;
    }
}

namespace {

// The box of n ascending values whose sum (in the cases' order) is given.
int SortedBoxStats(int n, const float* values, double sum, BoxStats& stats, int pairs) {
    if (n <= 0) return 0;
    stats.count = n;
    stats.reserved = 0;
    stats.mean = static_cast<float>(sum / n);
    // The two arrays in BoxStats and the table hold kBoxPercentileCount entries, so a larger
    // request is cut to that.
    pairs = std::clamp(pairs, 0, kBoxPercentileCount);
    ComputeBoxQuartiles(n, values, stats.median, stats.lowerQuartile, stats.upperQuartile, stats.lowerValues.data(),
                        stats.upperValues.data(), pairs, kBoxPercentiles.data());
    stats.minimum = values[0];
    stats.maximum = values[n - 1];
    // The rank from 0 is the share of n rounded to nearest. With n = 5 the 95th gives 5, one past
    // the end, and the limit brings it back to 4.
    stats.percentile5 = values[std::min(static_cast<int>(0.05 * n + 0.5), n - 1)];
    stats.percentile95 = values[std::min(static_cast<int>(0.95 * n + 0.5), n - 1)];
    return n;
}

}  // namespace

int ComputeBoxStats(int n, float* values, BoxStats& stats, int pairs) {
    if (n <= 0) return 0;
    double sum = 0;
    // Summed before the sort, because the order of additions affects the rounding and the counted
    // route also adds in case order.
    for (int i = 0; i < n; ++i) sum += values[i];
    qusort(0, n - 1, values);
    return SortedBoxStats(n, values, sum, stats, pairs);
}

int ComputeGroupBoxes(int groups, const int* groupValues, int cases, const int* caseGroup, const std::uint8_t* caseFlags,
                      const float* values, BoxStats* boxes, int pairs) {
    std::vector<float> chosen;
    try {
        // Room for every case is taken here, so the push_back calls below do not allocate outside
        // the try. On failure no box has been touched.
        chosen.reserve(static_cast<size_t>(std::max(cases, 0)));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int g = 0; g < groups; ++g) {
        const int group = groupValues ? groupValues[g] : g;
        chosen.clear();
        for (int j = 0; j < cases; ++j) {
            if (caseGroup[j] != group) continue;
            if (caseFlags && caseFlags[j] != 1) continue;
            if (!IsValidValue(values[j])) continue;
            chosen.push_back(values[j]);
        }
        ComputeBoxStats(static_cast<int>(chosen.size()), chosen.data(), boxes[g], pairs);
    }
    return 1;
}

int ComputeBoxPlotStatistics(int variables, const int* vars, int groups, const int* groupValues, int cases,
                             const int* caseGroup, const std::uint8_t* caseFlags, const std::int16_t* const* codes,
                             const double* minima, const double* maxima, BoxStats* boxes, int pairs) {
    // A value is a function of its code: each group's codes counted in code order are its values
    // sorted, with no sort; the sums run in the cases' order, as before a sort. The groups are
    // counted a block at a time, so that the counts stay small however many groups there are.
    constexpr size_t kCodes = 32768;  // every code a short holds
    constexpr size_t kBlock = 64;
    const size_t n = static_cast<size_t>(std::max(cases, 0)), g = static_cast<size_t>(std::max(groups, 0));
    std::vector<int> boxOfCase, counts;
    std::vector<double> sums;
    std::vector<float> valueOfCode, sorted;
    std::unordered_map<int, int> boxOfGroup;
    try {
        // -1 marks a case that enters no box: unflagged, or in a group that is not listed.
        boxOfCase.assign(n, -1);
        // One row of 32768 counts per box of a block; a full block of 64 takes 2,097,152 ints.
        counts.resize(std::min(g, kBlock) * kCodes);
        sums.resize(g);
        valueOfCode.resize(kCodes);
        sorted.reserve(n);
        // emplace keeps the first entry of a repeated group value, so the cases go to that box
        // alone.
        for (size_t b = 0; b < g; ++b) boxOfGroup.emplace(groupValues ? groupValues[b] : static_cast<int>(b), static_cast<int>(b));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // Flags and groups do not depend on the variable, so they are resolved once for all variables.
    for (size_t j = 0; j < n; ++j) {
        if (caseFlags && caseFlags[j] != 1) continue;
        if (const auto at = boxOfGroup.find(caseGroup[j]); at != boxOfGroup.end()) boxOfCase[j] = at->second;
    }
    for (int i = 0; i < variables; ++i) {
        const int s = vars[i];
        const float range = static_cast<float>(maxima[s] - minima[s]);
        // With a range from 10 to 20, code 16300 gives 10 x 0.5 + 10 = 15. The table rises with
        // the code as long as the maximum is not below the minimum, and this is what makes the
        // values come out sorted.
        for (size_t code = 0; code < kCodes; ++code)
            valueOfCode[code] = static_cast<float>(range * (static_cast<float>(code) / 32600.0f) + minima[s]);
        const std::int16_t* c = codes[s];
        for (size_t first = 0; first < g; first += kBlock) {
            const size_t last = std::min(g, first + kBlock);
            // The rows are reused by the next block and the next variable, so they must be
            // cleared; sums has a slot for each group and is cleared only after the variable.
            std::fill(counts.begin(), counts.end(), 0);
            for (size_t j = 0; j < n; ++j) {
                const int b = boxOfCase[j];
                if (b < static_cast<int>(first) || b >= static_cast<int>(last) || c[j] < 0) continue;
                ++counts[(static_cast<size_t>(b) - first) * kCodes + static_cast<size_t>(c[j])];
                sums[static_cast<size_t>(b)] += valueOfCode[static_cast<size_t>(c[j])];
            }
            for (size_t b = first; b < last; ++b) {
                // A box holds at most n values, the room reserved above, so the inserts do not
                // allocate.
                sorted.clear();
                const int* count = counts.data() + (b - first) * kCodes;
                for (size_t code = 0; code < kCodes; ++code)
                    sorted.insert(sorted.end(), static_cast<size_t>(count[code]), valueOfCode[code]);
                // The boxes are placed by i, the position in vars, and not by the variable index
                // s.
                SortedBoxStats(static_cast<int>(sorted.size()), sorted.data(), sums[b],
                               boxes[static_cast<size_t>(i) * g + b], pairs);
            }
        }
        std::fill(sums.begin(), sums.end(), 0.0);
    }
    return 1;
}

}  // namespace korva::gui
