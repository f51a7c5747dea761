#include "gui/plotview/box_stats.h"

#include <algorithm>
#include <new>

#include "anacore/columns.h"

namespace korva::gui {

namespace {

float ThreePointMean(const float* v, int n, int k) {
    return (v[k] + v[std::min(k + 1, n - 1)] + v[std::max(k - 1, 0)]) / 3.0f;
}

bool IsValid(float x) { return std::fabs(x) < 1e36f; }

}  // namespace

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
    const int m = n / 4;
    const float w = static_cast<float>(n % 4) / 4.0f;
    lower = v[m] + w * (v[m + 1] - v[m]);
    upper = v[n - 1 - m] - w * (v[n - 1 - m] - v[n - 2 - m]);
    for (int p = 0; p < pairs; ++p) {
        const int k = static_cast<int>((n - 1) * table[p] + 0.1f);
        lowerValues[p] = ThreePointMean(v, n, k);
        const int k2 = static_cast<int>((1 - table[p]) * (n - 1) + 0.1f);
        upperValues[p] = ThreePointMean(v, n, k2);
    }
    if (upper < lower) std::swap(lower, upper);
    if (median >= upper || median <= lower) median = lower + (upper - lower) / 2;
    if (pairs > 4) {
        lowerValues[4] = lower;
        upperValues[4] = upper;
    }
}

int ComputeBoxStats(int n, float* values, BoxStats& stats, int pairs) {
    if (n <= 0) return 0;
    stats.count = n;
    stats.reserved = 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += values[i];
    stats.mean = static_cast<float>(sum / n);
    qusort(0, n - 1, values);
    pairs = std::clamp(pairs, 0, kBoxPercentileCount);
    ComputeBoxQuartiles(n, values, stats.median, stats.lowerQuartile, stats.upperQuartile, stats.lowerValues.data(),
                        stats.upperValues.data(), pairs, kBoxPercentiles.data());
    stats.minimum = values[0];
    stats.maximum = values[n - 1];
    stats.percentile5 = values[std::min(static_cast<int>(0.05 * n + 0.5), n - 1)];
    stats.percentile95 = values[std::min(static_cast<int>(0.95 * n + 0.5), n - 1)];
    return n;
}

int ComputeGroupBoxes(int groups, const int* groupValues, int cases, const int* caseGroup, const std::uint8_t* caseFlags,
                      const float* values, BoxStats* boxes, int pairs) {
    std::vector<float> chosen;
    try {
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
            if (!IsValid(values[j])) continue;
            chosen.push_back(values[j]);
        }
        ComputeBoxStats(static_cast<int>(chosen.size()), chosen.data(), boxes[g], pairs);
    }
    return 1;
}

int ComputeBoxPlotStatistics(int variables, const int* vars, int groups, const int* groupValues, int cases,
                             const int* caseGroup, const std::uint8_t* caseFlags, const std::int16_t* const* codes,
                             const double* minima, const double* maxima, BoxStats* boxes, int pairs) {
    std::vector<float> values;
    try {
        values.resize(static_cast<size_t>(std::max(cases, 0)));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int i = 0; i < variables; ++i) {
        const int s = vars[i];
        const float range = static_cast<float>(maxima[s] - minima[s]);
        const std::int16_t* c = codes[s];
        for (int j = 0; j < cases; ++j) {
            if (c[j] < 0) {
                values[static_cast<size_t>(j)] = -1.5e36f;
                continue;
            }
            const float step = range * (static_cast<float>(c[j]) / 32600.0f);
            values[static_cast<size_t>(j)] = static_cast<float>(step + minima[s]);
        }
        if (!ComputeGroupBoxes(groups, groupValues, cases, caseGroup, caseFlags, values.data(),
                               boxes + static_cast<size_t>(i) * static_cast<size_t>(groups), pairs))
            return 0;
    }
    return 1;
}

}  // namespace korva::gui
