/*
 * Replaces a float series in place by its moving average or rate of change, and marks as missing
 * the cases whose operands are missing or outside the series. Both functions count the gaps before
 * they overwrite anything, so a window can be tested with two lookups. The moving average lets the
 * library do the sums and then masks its output; the rate of change works from a copy. Both return
 * the number of valid values, or a code below 1.
 */
#include "gui/shared/window_transforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "anacore/series.h"
#include "gui/shared/series.h"

namespace korva::gui {
namespace {

constexpr float kNoWindowResult = static_cast<float>(kNoValue);

// gaps[t] counts the missing values before case t: a window lo..hi holds one when
// gaps[hi + 1] differs from gaps[lo].
std::vector<int> GapsBefore(const float* x, int n) {
    // With the middle one of three values missing, gaps is 0, 0, 1, 1: window 2..2 compares 1 with
    // 1 and is whole, window 0..1 compares 1 with 0 and is not.
    std::vector<int> gaps(static_cast<size_t>(n) + 1, 0);
    for (int t = 0; t < n; ++t) gaps[static_cast<size_t>(t) + 1] = gaps[static_cast<size_t>(t)] + !IsValidValue(x[t]);
    return gaps;
}

// True when lo..hi lies inside the n values and holds no missing one.
bool WholeWindow(const std::vector<int>& gaps, long long lo, long long hi, int n) {
    // The bounds are tested first, as they guard both lookups.
    return lo >= 0 && hi < n && gaps[static_cast<size_t>(hi) + 1] == gaps[static_cast<size_t>(lo)];
}

}  // namespace

int TrailingMovingAverage(float* x, int n, int L) {
    if (n < 1) return 0;
    const std::vector<int> gaps = GapsBefore(x, n);
    const int code = MA_TRANSFORM(n, x, x, L, 0);
    if (code < 1) return code;
    int valid = 0;
    for (int i = 0; i < n; ++i) {
        if (!WholeWindow(gaps, static_cast<long long>(i) - L + 1, i, n)) x[i] = kNoWindowResult;
        valid += IsValidValue(x[i]);
    }
    return valid;
}

int RateOfChange(float* x, int n, int lag, int L, int kind) {
    if (n < 1) return 0;
    // Later cases read base values that the loop has already overwritten in x.
    const std::vector<float> in(x, x + n);
    const std::vector<int> gaps = GapsBefore(in.data(), n);
    const bool withMean = kind == kRocRelativeToMean || kind == kRocDeviationFromMean;
    int valid = 0, undefined = 0;
    for (int i = 0; i < n; ++i) {
        float& result = x[i];
        result = kNoWindowResult;
        const long long base = static_cast<long long>(i) - lag;
        const double target = in[static_cast<size_t>(i)];
        if (base < 0 || !IsValidValue(target)) continue;
        double b = 0.0;
        if (withMean) {
            if (!WholeWindow(gaps, base - L + 1, base + L - 1, n)) continue;
            double sum = 0.0;
            for (long long t = base - L + 1; t <= base + L - 1; ++t) sum += in[static_cast<size_t>(t)];
            // The window has 2L - 1 values around the base: L = 2 averages base - 1 to base + 1
            // and divides by 3.
            b = sum / (2.0 * L - 1.0);
        } else {
            b = in[static_cast<size_t>(base)];
            if (!IsValidValue(b)) continue;
        }
        // The deviation divides by nothing, so a base of 0 is fine there; the logarithm needs both
        // operands positive.
        const bool defined = kind == kRocLogRatio ? b > 0.0 && target > 0.0 : kind == kRocDeviationFromMean || b != 0.0;
        if (!defined) {
            ++undefined;
            continue;
        }
        const double r = kind == kRocLogRatio           ? std::log(target / b)
                         : kind == kRocDeviationFromMean ? target - b
                                                         : (target - b) / b;
        if (!IsValidValue(r)) continue;
        result = static_cast<float>(r);
        ++valid;
    }
    // Cases skipped for missing operands do not count as undefined, so a series without a usable
    // pair gives 0, not -1.
    return valid == 0 && undefined > 0 ? -1 : valid;
}

}  // namespace korva::gui
