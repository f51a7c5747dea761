// Core of the nonparametric smoothers (FunregIn): the least-squares line over all points and
// the k-nearest-neighbour windows in x order. Points of equal x are one place of the order: their
// window reaches k positions below the first of them and above the last, widened to whole
// groups of equal x at both ends, and they share one fit (the mean of theirs), so that the
// curve does not depend on the order in which equal x were stored.
#include <algorithm>

#include "anacore/columns.h"
#include "anacore/smoothing.h"
#include "libs/anacore/src/data_rules.h"

namespace anacore {
namespace {

constexpr int kFailure = -10;
constexpr int kMaxPoints = ANACORE_SMOOTHING_MAX_POINTS;
constexpr double kFlatWindow = 1e-9;
enum Smoother { kLinear = 0, kMean = 1, kMedian = 2, kSmoothers = 3 };

// Running sums over the sorted positions: the window [lo, hi] is sums[hi + 1] - sums[lo].
struct WindowSums {
    long double y = 0, x = 0, xx = 0, xy = 0;
    void add(double yi, double xi, int sign) {
        y += sign * yi;
        x += sign * xi;
        xx += sign * xi * xi;
        xy += sign * xi * yi;
    }
    WindowSums minus(const WindowSums& o) const { return {y - o.y, x - o.x, xx - o.xx, xy - o.xy}; }
};

void fit_line(int n, const float* y, const float* x, const int* order, RegressionLine& line) {
    long double sy = 0, syy = 0, sx = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        const long double yi = y[order[i]], xi = x[i];
        sy += yi;
        syy += yi * yi;
        sx += xi;
        sxx += xi * xi;
        sxy += xi * yi;
    }
    const long double cxx = sxx - sx * sx / n, cxy = sxy - sx * sy / n, cyy = syy - sy * sy / n;
    const long double slope = cxx > 0 ? cxy / cxx : 0;
    line.slope = static_cast<float>(slope);
    line.intercept = static_cast<float>((sy - slope * sx) / n);
    line.r2 = static_cast<float>(cxx * cyy > 0 ? cxy * cxy / (cxx * cyy) : 0);
}

double median_of_window(int m, float* w) {
    qusort2(0, m - 1, w);
    if (m == 1) return w[0];
    if (m % 2 == 0) return (static_cast<double>(w[m / 2 - 1]) + w[m / 2]) / 2;
    return w[m / 2];
}

}  // namespace
}  // namespace anacore

using namespace anacore;

ANACORE_API double ANACORE_CALL FunregIn(int n, const float* y, const float* x, int k, int, int,
                                         const int* order, float* fits, RegressionLine* line,
                                         int ownPoint, int global, int smooth,
                                         const SmootherSelection* sel, float* goodness) {
    if (n < 1 || n > kMaxPoints) return kFailure;
    if (k >= n / 2) k = std::max(n / 2 - 1, 0);
    const bool chosen[kSmoothers] = {sel && sel->localLinear == 1, sel && sel->localMean == 1,
                                     sel && sel->localMedian == 1};
    const bool smoothing = smooth >= 1 && (chosen[kLinear] || chosen[kMean] || chosen[kMedian]);
    const bool leave_out = ownPoint == 0 && (chosen[kLinear] || chosen[kMean]);
    // Leaving the point out of a one-point window leaves nothing to fit it with.
    if (smoothing && leave_out && k < 1) return kFailure;
    // Widened to whole groups of equal x, a window may hold every point.
    auto window = work_array<float>(n);
    auto prefix = work_array<WindowSums>(n + 1);
    auto groupStart = work_array<int>(n), groupEnd = work_array<int>(n);
    if (!window || !prefix || !groupStart || !groupEnd) return kFailure;

    if (global == 1) fit_line(n, y, x, order, *line);
    long double sy = 0, syy = 0;
    for (int j = 0; j < n; ++j) {
        sy += y[j];
        syy += static_cast<long double>(y[j]) * y[j];
    }
    const double variance = static_cast<double>(syy / n - (sy / n) * (sy / n));
    double sse[kSmoothers] = {0, 0, 0};

    if (smoothing) {
        int block[kSmoothers], blocks = 0;
        for (int s = 0; s < kSmoothers; ++s) block[s] = chosen[s] ? blocks++ : -1;
        for (int i = 0; i < n; ++i) {
            prefix[i + 1] = prefix[i];
            prefix[i + 1].add(y[order[i]], x[i], 1);
        }
        // The first and last position of each group of equal x.
        for (int i = 0; i < n; ++i) groupStart[i] = i > 0 && x[i] == x[i - 1] ? groupStart[i - 1] : i;
        for (int i = n - 1; i >= 0; --i) groupEnd[i] = i < n - 1 && x[i] == x[i + 1] ? groupEnd[i + 1] : i;
        for (int first = 0; first < n; first = groupEnd[first] + 1) {
            const int last = groupEnd[first];
            const int lo = groupStart[std::max(0, first - k)], hi = groupEnd[std::min(n - 1, last + k)];
            const int m = hi - lo + 1;
            const WindowSums sums = prefix[hi + 1].minus(prefix[lo]);
            const long double w = leave_out ? 1.0L / (m - 1) : 1.0L / m;
            double shared[kSmoothers] = {0, 0, 0};
            if (chosen[kMedian]) {
                for (int j = lo; j <= hi; ++j) window[j - lo] = y[order[j]];
                shared[kMedian] = median_of_window(m, window.get());
            }
            // The fits of the group's points, each without its own terms when asked, averaged.
            for (int i = first; i <= last; ++i) {
                const double yi = y[order[i]], xi = x[i];
                WindowSums own = sums;
                if (ownPoint == 0) own.add(yi, xi, -1);
                if (chosen[kLinear]) {
                    const long double mx = w * own.x, my = w * own.y;
                    const long double cxy = own.xy - own.x * my, cxx = own.xx - own.x * mx;
                    const long double slope = cxx > kFlatWindow ? cxy / cxx : 0;
                    shared[kLinear] += static_cast<double>(my + slope * (xi - mx));
                }
                if (chosen[kMean]) shared[kMean] += static_cast<double>(w * own.y);
            }
            const int members = last - first + 1;
            shared[kLinear] /= members;
            shared[kMean] /= members;
            for (int i = first; i <= last; ++i) {
                const double yi = y[order[i]];
                for (int s = 0; s < kSmoothers; ++s) {
                    if (!chosen[s]) continue;
                    const float fit = static_cast<float>(shared[s]);
                    fits[static_cast<long>(block[s]) * n + order[i]] = fit;
                    sse[s] += (fit - yi) * (fit - yi);
                }
            }
        }
    }
    for (int s = 0; s < kSmoothers; ++s) {
        const double g = variance > 0 ? 1 - (sse[s] / n) / variance : 1;
        goodness[s] = static_cast<float>(std::max(g, 0.0));
    }
    return goodness[0];
}
