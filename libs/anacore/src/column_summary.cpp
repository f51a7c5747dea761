// Column summaries (pvsurvo5, WinSurvo): both gather a variable's values into a work column
// and fill its record through describe_values; they differ in where the values and the
// moments come from.
#include <cmath>
#include <cstring>

#include "anacore/columns.h"
#include "anacore/summary.h"
#include "libs/anacore/src/column_source.h"
#include "libs/anacore/src/data_rules.h"

namespace anacore {
namespace {

// Slots of the summary record below the two kept at its end.
enum Slot {
    kMean = 0,
    kMedian,
    kShortHalfMid,
    kStdDev,
    kMeanAbsDev,
    kMedianAbsDev,
    kShortHalfLength,
    kQuartileRange,
    kMinimum,
    kLowTail,
    kLowerQuartile,
    kUpperQuartile,
    kHighTail,
    kMaximum,
    // Equals 14, the number of statistics slots; with the two slots at the record's end this gives
    // the minimum of 16.
    kFixedSlots
};
constexpr int kMinRecord = 16;
// Makes the shortest half's length comparable with a standard deviation under normality.
constexpr float kShortHalfScale = 0.7407407f;
// Passed to cat_numb, which compares neighbours only: values chained by steps below this count as
// one distinct value.
constexpr float kDistinctTolerance = 1e-7f;

struct Moments {
    double mean = 0;
    double sd = 0;
};

// Population moments, with divisor m and not m - 1. The division needs m >= 1, which the callers
// ensure by skipping variables without accepted values.
Moments compute_moments(int m, const float* w) {
    long double s = 0, q = 0;
    for (int i = 0; i < m; ++i) s += w[i];
    const long double mean = s / m;
    for (int i = 0; i < m; ++i) q += (w[i] - mean) * (w[i] - mean);
    return {static_cast<double>(mean), static_cast<double>(std::sqrt(q / m))};
}

// Sorts w[0 .. m - 1] (m >= 1), applies the transformation and fills the statistics slots.
void describe_values(int m, float* w, Moments mo, int type, float* rec) {
    // The minimum, tails, quartiles and shortest half below are read by position. Both
    // transformations are increasing, so the order survives them and one sort is enough.
    qusort(0, m - 1, w);
    if (type == 1) {
        if (mo.sd > 0) {
            for (int i = 0; i < m; ++i) w[i] = static_cast<float>((w[i] - mo.mean) / mo.sd);
            mo = {0, 1};
        } else {
            // Without spread the values stay as they are and only the moments become 0: a constant
            // column of 4 gets mean 0 but median 4.
            mo = {0, 0};
        }
    } else if (type == 2) {
        const double lo = w[0], range = static_cast<double>(w[m - 1]) - w[0];
        if (range > 0) {
            for (int i = 0; i < m; ++i) w[i] = static_cast<float>((w[i] - lo) / range);
            // The moments are mapped along with the values instead of being computed again: 10,
            // 20, 30 with mean 20 gives (20 - 10) / 20 = 0.5.
            mo = {(mo.mean - lo) / range, mo.sd / range};
        } else {
            mo = {0, 0};
        }
    }
    rec[kMean] = static_cast<float>(mo.mean);
    rec[kStdDev] = static_cast<float>(mo.sd);
    MedQuart(m, w, &rec[kMedian], &rec[kLowerQuartile], &rec[kUpperQuartile]);

    long double abs_sum = 0;
    for (int i = 0; i < m; ++i) abs_sum += std::fabs(w[i] - static_cast<double>(rec[kMean]));
    rec[kMeanAbsDev] = static_cast<float>(abs_sum / m);

    // Each window w[i] .. w[i + h] spans h + 1 values, and the strict comparison keeps the first
    // of equally short ones. For 1 .. 10, h is 5, every width is 5 and the window 1 .. 6 wins,
    // with midpoint 3.5.
    const int h = m / 2;
    double best = 3.3e38;
    int at = 0;
    for (int i = 0; i + h < m; ++i) {
        const double width = static_cast<double>(w[i + h]) - w[i];
        if (width < best) {
            best = width;
            at = i;
        }
    }
    rec[kShortHalfMid] = static_cast<float>((static_cast<double>(w[at + h]) + w[at]) / 2);
    rec[kShortHalfLength] = static_cast<float>(best * kShortHalfScale);

    // Both counts are cut to whole numbers and taken off each end. For 1 .. 10, q = 2 gives w[7] -
    // w[2] = 8 - 3 = 5, and r = 0 makes the tails the extremes. The range does not use the
    // quartiles from MedQuart.
    const int q = static_cast<int>(0.25 * m), r = static_cast<int>(0.05 * m);
    rec[kQuartileRange] = w[m - q - 1] - w[q];
    rec[kMinimum] = w[0];
    rec[kLowTail] = w[r];
    rec[kHighTail] = w[m - r - 1];
    rec[kMaximum] = w[m - 1];
}

// Median of the absolute deviations from the median; reorders w.
float median_abs_deviation(int m, float* w, float median) {
    for (int i = 0; i < m; ++i) w[i] = std::fabs(w[i] - median);
    qusort(0, m - 1, w);
    return m % 2 ? w[m / 2]
                 : static_cast<float>((static_cast<double>(w[m / 2 - 1]) + w[m / 2]) / 2);
}

// The order of the steps matters: cat_numb needs the ascending w that describe_values leaves, and
// median_abs_deviation comes last because it overwrites w with deviations and needs the median
// already stored.
void finish_record(int m, float* w, Moments mo, int type, int L, float* rec) {
    describe_values(m, w, mo, type, rec);
    rec[L - 2] = static_cast<float>(cat_numb(m, w, kDistinctTolerance));
    rec[kMedianAbsDev] = median_abs_deviation(m, w, rec[kMedian]);
}

}  // namespace
}  // namespace anacore

using namespace anacore;

ANACORE_API int ANACORE_CALL pvsurvo5(int nVars, int nCases, const float* data, const int* varNums,
                                      int mode, int, int, float* means, float* sds, float* maxima,
                                      float* minima, int moments, int L, float* records, int type) {
    mode = low16(mode);
    L = low16(L);
    // Below 16 slots the end slots would overwrite the statistics.
    if (L < kMinRecord || !data) return 0;
    auto w = work_array<float>(nCases);
    if (!w) return 0;
    const bool compute = low16(moments) == 1;
    type = low16(type);
    for (int v = 0; v < nVars; ++v) {
        float* rec = records + static_cast<long>(v) * L;
        std::fill(rec, rec + L, 0.0f);
        // The variable number is stored as the bits of an int, not converted to float, so a reader
        // must copy the bytes back out. WinSurvo keeps its count of missing values in the same
        // slot as an ordinary float.
        std::memcpy(&rec[L - 1], &varNums[v], sizeof(int));
        copy_column(nVars, nCases, v, data, nullptr, w.get());
        int m = 0;
        // Accepted values are packed to the front in place; m never passes j, so no unread value
        // is overwritten.
        for (int j = 0; j < nCases; ++j) {
            if (passes_mode(mode, w[j])) w[m++] = w[j];
        }
        // Such a record keeps its zeros and the variable number, and the caller's means, sds,
        // minima and maxima for it are not written.
        if (m == 0) continue;
        Moments mo;
        if (compute) {
            mo = compute_moments(m, w.get());
            means[v] = static_cast<float>(mo.mean);
            sds[v] = static_cast<float>(mo.sd);
        } else {
            // The caller's moments go into the record and also drive the standardisation of type
            // 1.
            mo = {means[v], sds[v]};
        }
        finish_record(m, w.get(), mo, type, L, rec);
        if (compute) {
            minima[v] = rec[kMinimum];
            maxima[v] = rec[kMaximum];
        }
    }
    return 1;
}

ANACORE_API int ANACORE_CALL WinSurvo(int nVars, int nCases, int c, const unsigned char* mask, int,
                                      const int* idx, const float* matrix, const float* const* cols,
                                      int, int mode, double, int L, float* records, int type) {
    L = low16(L);
    if (L < kMinRecord) return 0;
    auto w = work_array<float>(nCases);
    if (!w) return 0;
    type = low16(type);
    for (int v = 0; v < c; ++v) {
        float* rec = records + static_cast<long>(v) * L;
        // Must come before GetColumn, which adds its count of missing values to the last slot.
        std::fill(rec, rec + L, 0.0f);
        const int m =
            GetColumn(nVars, nCases, idx[v], mask, matrix, cols, mode, 0, w.get(), &rec[L - 1]);
        if (m == 0) continue;
        // The moments are evaluated before finish_record starts, so they describe the values
        // before any transformation.
        finish_record(m, w.get(), compute_moments(m, w.get()), type, L, rec);
    }
    return 1;
}
