// Front ends of the smoothers: pvreg2 on 16-bit plot positions, funreg2 on floats with jittered
// replicates averaged, and LineEstimation, which picks the points shown in a scatter cell.
// Jitter draws on the library's shared uniform stream.
#include <algorithm>
#include <cmath>

#include "anacore/columns.h"
#include "anacore/lookup.h"
#include "anacore/smoothing.h"
#include "libs/anacore/src/data_rules.h"
#include "libs/anacore/src/library_state.h"

namespace anacore {
namespace {

// Curves are made here by feeding sorted, optionally jittered points to FunregIn and scoring what
// comes back. LineEstimation filters and sorts raw points and hands them to pvreg2; pvreg2 and
// funreg2 share Replicates, whose y must be filled in sorted order before a line or a replicate is
// run. Unless y is flat, the curves then go through curve_goodness, which bounds them and sets the
// score the caller sees. pvreg2 stores curves by sorted position, funreg2 by case. Both draw from
// ANASTATE.shared_seed, so the number and sequence of draws affect later results.
constexpr double kFailure = -10;
// Results below this are failures of the core.
constexpr double kFailureLimit = -5;
constexpr double kFlatY = 1e-12;
constexpr int kSmoothers = 3;
constexpr int kDiscardedDraws = 12;

float uniform() {
    float u = 0;
    ggubs0(&ANASTATE.shared_seed, 1, &u);
    return u;
}

// Plot positions are 16-bit; a fit is bounded before it is truncated.
int16_t to_position(double v) {
    // Truncation goes toward zero: -3.7 becomes -3, and 40000 is first bounded to 32767.
    return static_cast<int16_t>(std::trunc(std::clamp(v, -32768.0, 32767.0)));
}

// Smallest and largest y, means and population standard deviations of the points.
struct PointStats {
    double ymin = 0, ymax = 0, mx = 0, my = 0, sx = 0, sy = 0;
};

template <typename T>
PointStats point_stats(int n, const T* y, const T* x) {
    long double sx = 0, sxx = 0, sy = 0, syy = 0;
    PointStats st;
    // The extremes start from y[0], so callers must refuse n < 1 beforehand.
    st.ymin = st.ymax = y[0];
    for (int i = 0; i < n; ++i) {
        st.ymin = std::min<double>(st.ymin, y[i]);
        st.ymax = std::max<double>(st.ymax, y[i]);
        sx += x[i];
        sxx += static_cast<long double>(x[i]) * x[i];
        sy += y[i];
        syy += static_cast<long double>(y[i]) * y[i];
    }
    st.mx = static_cast<double>(sx / n);
    st.my = static_cast<double>(sy / n);
    // With nearly equal values rounding can push the difference below zero; the bound keeps sqrt
    // from giving NaN.
    st.sx = std::sqrt(std::max(static_cast<double>(sxx / n) - st.mx * st.mx, 0.0));
    st.sy = std::sqrt(std::max(static_cast<double>(syy / n) - st.my * st.my, 0.0));
    return st;
}

// Work storage of the replicates: y by sorted position, jittered copies, their order and fits.
struct Replicates {
    int n;
    std::unique_ptr<float[]> y, yj, xj, fits;
    std::unique_ptr<int[]> order;
    explicit Replicates(int count)
        : n(count),
          y(work_array<float>(count)),
          yj(work_array<float>(count)),
          xj(work_array<float>(count)),
          fits(work_array<float>(count)),
          order(work_array<int>(count)) {}
    bool ok() const { return y && yj && xj && fits && order; }

    // One jittered replicate of the points through one smoother; leaves the jittered x sorted
    // in xj and the fit of jittered position i in fits[order[i]].
    double run(const float* x, int k, int ownPoint, int smoother, double dy, double dx,
               bool standardise, const PointStats& st) {
        for (int i = 0; i < n; ++i) {
            // The y and x draws alternate and are made even when dy and dx are 0, so a replicate
            // always advances the stream by 2n numbers.
            yj[i] = static_cast<float>(y[i] + dy * uniform());
            xj[i] = static_cast<float>(x[i] + dx * uniform());
            order[i] = i;
        }
        // Standardised y is put back on the mean and deviation of the original points, so that the
        // fits can be compared with them. x stays standardised, which matters to whoever reads xj
        // afterwards.
        if (standardise) {
            float mean = 0;
            if (norm_cen(n, yj.get(), &mean) > 0) {
                for (int i = 0; i < n; ++i) yj[i] = static_cast<float>(yj[i] * st.sy + st.my);
            }
            norm_cen(n, xj.get(), &mean);
        }
        // order is permuted along with xj while yj stays in place: FunregIn pairs xj[i] with
        // yj[order[i]] and writes the fit under that same index.
        qusort1(0, n - 1, xj.get(), order.get());
        // With exactly one smoother chosen its fits land in block 0, so n floats are enough. The
        // goodness array still needs three entries, because FunregIn writes one per smoother,
        // chosen or not.
        SmootherSelection one = {smoother == 0, smoother == 1, smoother == 2};
        RegressionLine unused_line{};
        float good[kSmoothers];
        return FunregIn(n, yj.get(), xj.get(), k, 0, 0, order.get(), fits.get(), &unused_line,
                        ownPoint, 0, 1, &one, good);
    }
};

// The selected smoothers in the fixed order linear, mean, median.
int selected_smoothers(const SmootherSelection* sel, int* which) {
    // Only a flag equal to 1 counts, and a null sel selects nothing. The array needs room for
    // three entries.
    int count = 0;
    if (sel && sel->localLinear == 1) which[count++] = 0;
    if (sel && sel->localMean == 1) which[count++] = 1;
    if (sel && sel->localMedian == 1) which[count++] = 2;
    return count;
}

// Global line on the points in sorted order.
double global_line(Replicates& r, const float* x, int k, RegressionLine* line) {
    // r.y is already in sorted order, so the identity order pairs it with x. Smoothing is off in
    // this call, which leaves r.fits untouched.
    for (int i = 0; i < r.n; ++i) r.order[i] = i;
    SmootherSelection none = {0, 0, 0};
    float good[kSmoothers];
    return FunregIn(r.n, r.y.get(), x, k, 0, 0, r.order.get(), r.fits.get(), line, 1, 1, 0, &none,
                    good);
}

// Goodness of a curve adjusted for the window size; 0 when not positive.
template <typename T>
float curve_goodness(int n, T* curve, const int* order, bool by_case, const float* ysorted, int k,
                     const PointStats& st) {
    long double sse = 0;
    for (int i = 0; i < n; ++i) {
        T& c = curve[by_case ? order[i] : i];
        // The bound is written back into the caller's curve, so local lines that overshoot the
        // data are cut to its range before being scored.
        c = static_cast<T>(std::clamp<double>(c, st.ymin, st.ymax));
        sse +=
            (c - static_cast<long double>(ysorted[i])) * (c - static_cast<long double>(ysorted[i]));
    }
    // Callers must have ruled out a zero st.sy. A constant curve can never beat the mean, so it
    // ends with goodness 0.
    const double r2 = 1 - static_cast<double>(sse / n) / (st.sy * st.sy);
    // For k = 3 and n = 30 this is 1 - 0.2 - 0.033 = 0.767, so an r2 of 0.8 drops to about 0.74.
    // For k = 1 it is negative and the result is 0.
    const double adjust = 1 - 1.0 / (2 * k - 1) - 1.0 / n;
    const double value = adjust > 0 ? 1 - (1 - r2) / adjust : 0;
    return static_cast<float>(value > 0 ? value : 0);
}

}  // namespace
}  // namespace anacore

using namespace anacore;

ANACORE_API double ANACORE_CALL pvreg2(int n, const int16_t* y, const int16_t* x, int k, double,
                                       const int* order, int16_t* curves, RegressionLine* line, int,
                                       int global, int nCurves, const SmootherSelection* sel,
                                       float* goodness, int reps, double jitter) {
    // Means and deviations of no points do not exist.
    if (n < 1) return kFailure;
    Replicates r(n);
    auto xf = work_array<float>(n);
    if (!r.ok() || !xf) return kFailure;
    nCurves = std::max(nCurves, 0);
    std::fill(curves, curves + static_cast<long>(n) * nCurves, int16_t{0});
    k = std::max(k, 1);
    // With k = 1 a linear or mean fit leaves its own point out. FunregIn cuts k to 0 when n is
    // below 4 and then refuses such a fit.
    const int own = k < 2 ? 0 : 1;
    float discarded[kDiscardedDraws];
    // These draws move the shared stream before any jitter, even when y turns out flat below;
    // another count would change all later jitter.
    ggubs0(&ANASTATE.shared_seed, kDiscardedDraws, discarded);
    const PointStats st = point_stats(n, y, x);
    // This return also avoids dividing by st.sy in curve_goodness. It comes before the global
    // line, so line is not written for flat y.
    if (st.sy < kFlatY) {
        std::fill(curves, curves + static_cast<long>(n) * nCurves, to_position(std::trunc(st.my)));
        std::fill(goodness, goodness + nCurves, 0.0f);
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        // x arrives sorted while y is stored by case, so only y goes through order.
        r.y[i] = y[order[i]];
        xf[i] = x[i];
    }
    if (global == 1) {
        const double g = global_line(r, xf.get(), k, line);
        if (g < kFailureLimit) return g;
    }
    int which[kSmoothers];
    // If mean and median are selected but nCurves is 1, only the mean is computed.
    const int count = std::min(selected_smoothers(sel, which), nCurves);
    for (int c = 0; c < count; ++c) {
        for (int rep = 0; rep < reps; ++rep) {
            const double g =
                r.run(xf.get(), k, own, which[c], jitter * st.sy, jitter * st.sx, false, st);
            // g serves only as a failure test: FunregIn returns the linear goodness, which is 1
            // when just the mean or median was chosen.
            if (g < kFailureLimit) return g;
            // Each replicate overwrites the one before, so the last one remains.
            for (int i = 0; i < n; ++i)
                curves[static_cast<long>(c) * n + i] = to_position(r.fits[r.order[i]]);
        }
    }
    for (int c = 0; c < nCurves; ++c) {
        goodness[c] =
            curve_goodness(n, curves + static_cast<long>(c) * n, order, false, r.y.get(), k, st);
    }
    return nCurves > 0 ? goodness[0] : 0;
}

ANACORE_API double ANACORE_CALL funreg2(int n, const float* y, const float* x, int k, double,
                                        const int* order, float* curves, RegressionLine* line,
                                        int ownPoint, int global, int nCurves,
                                        const SmootherSelection* sel, float* goodness, int reps,
                                        double jitter) {
    if (n < 1) return kFailure;
    Replicates r(n);
    if (!r.ok()) return kFailure;
    nCurves = std::max(nCurves, 0);
    std::fill(curves, curves + static_cast<long>(n) * nCurves, 0.0f);
    k = std::max(k, 1);
    // Unlike in pvreg2, k = 1 keeps the point in its own window, whatever ownPoint says.
    const int own = k < 2 ? 1 : ownPoint;
    const PointStats st = point_stats(n, y, x);
    // With no curves requested, flat y does not stop the global line from being fitted.
    if (nCurves >= 1 && st.sy < kFlatY) {
        std::fill(curves, curves + static_cast<long>(n) * nCurves, static_cast<float>(st.my));
        std::fill(goodness, goodness + nCurves, 0.0f);
        return 0;
    }
    for (int i = 0; i < n; ++i) r.y[i] = y[order[i]];
    if (global == 1) {
        const double g = global_line(r, x, k, line);
        if (g < kFailureLimit) return nCurves > 0 ? g : 0;
    }
    auto table = work_array<float>(n);
    if (!table) return nCurves > 0 ? kFailure : 0;
    int which[kSmoothers];
    const int count = std::min(selected_smoothers(sel, which), nCurves);
    for (int c = 0; c < count; ++c) {
        float* curve = curves + static_cast<long>(c) * n;
        for (int rep = 0; rep < reps; ++rep) {
            const double g = r.run(x, k, own, which[c], jitter * st.sy, jitter * st.sx, true, st);
            if (g < kFailureLimit) return g;
            // Rearranged this way, table[i] is the fit at r.xj[i], as the lookup needs.
            for (int i = 0; i < n; ++i) table[i] = r.fits[r.order[i]];
            for (int i = 0; i < n; ++i) {
                // Each replicate has its own jittered x, so replicates can be averaged only at
                // common places, the original x. r.xj is standardised, so x must be passed in
                // standardised too.
                const double reading =
                    static_cast<double>(ace_est(n, x[i], r.xj.get(), table.get(), 0));
                float& value = curve[order[i]];
                // Running mean over the replicates: readings 4, 8 and 9 give 4, 6 and 7. The first
                // step divides by 1, which removes the initial 0.
                value = static_cast<float>(value + (reading - value) / (rep + 1));
            }
        }
    }
    for (int c = 0; c < nCurves; ++c) {
        float* curve = curves + static_cast<long>(c) * n;
        goodness[c] = curve_goodness(n, curve, order, true, r.y.get(), k, st);
        // A curve that explains nothing is drawn as a nearly flat line at the mean.
        if (goodness[c] == 0) {
            for (int j = 0; j < n; ++j)
                curve[j] = static_cast<float>(st.my + 0.0001 * st.sy * uniform());
        }
    }
    return nCurves > 0 ? goodness[0] : 0;
}

ANACORE_API double ANACORE_CALL LineEstimation(int n, int* count, const int16_t* xs,
                                               const int16_t* ys, const unsigned char* mask, int k,
                                               float, int16_t* sortedX, int16_t* curves,
                                               int nCurves, int global,
                                               const SmootherSelection* sel, float* goodness,
                                               RegressionLine* line, int reps, double) {
    auto y = work_array<int16_t>(n);
    auto order = work_array<int>(n);
    if (!y || !order) return kFailure;
    int m = 0;
    for (int i = 0; i < n; ++i) {
        // Kept points are packed to the front, so y, sortedX and order share the index m. A null
        // mask excludes nothing.
        if (xs[i] < 0 || ys[i] < 0 || (mask && mask[i] == 0)) continue;
        y[m] = ys[i];
        sortedX[m] = xs[i];
        order[m] = m;
        ++m;
    }
    *count = m;
    // Only sortedX and order move. Kept points (50, 7) and (20, 9) give sortedX 20, 50 and order
    // 1, 0, while y stays 7, 9.
    QusortInt(0, m - 1, sortedX, order.get());
    // Curves are spaced m apart, not n, so callers need *count to find the second one. With no
    // point kept, pvreg2 returns the failure value.
    return pvreg2(m, y.get(), sortedX, k, 0, order.get(), curves, line, 0, global, nCurves, sel,
                  goodness, nCurves != 0 ? reps : 0, 0.0);
}
