// FACTOR's formulas: sums and cross products of the valid cases, the analysed matrices and the
// statistics of the variables.
#include "engine/programs/factor/factor_stats.h"

#include <algorithm>
#include <cmath>

namespace korva::factor {

Accumulator::Accumulator(int32_t nv, int32_t npv)
    : nv_(nv), npv_(npv), sum_(size_t(nv)), sq_(size_t(nv)), cube_(size_t(nv)),
      fourth_(size_t(nv)), min_(size_t(nv), 1e38), max_(size_t(nv), -1e38), sumw_(size_t(nv)),
      cases_(size_t(nv)), m_(size_t(npv) * size_t(npv)) {}

double Accumulator::add_case(std::span<const double> x, const std::vector<bool>& skipped,
                             double w, bool principal, bool correspondence) {
    double r = 0;
    for (int32_t p = 0; p < npv_; ++p) r += w * x[size_t(p)];
    if (!principal) return r;
    for (int32_t p = 0; p < nv_; ++p) {
        if (skipped[size_t(p)]) continue;
        const double v = x[size_t(p)];
        sum_[size_t(p)] += w * v;
        sq_[size_t(p)] += w * v * v;
        cube_[size_t(p)] += w * v * v * v;
        fourth_[size_t(p)] += w * v * v * v * v;
        min_[size_t(p)] = std::min(min_[size_t(p)], v);
        max_[size_t(p)] = std::max(max_[size_t(p)], v);
        sumw_[size_t(p)] += w;
        cases_[size_t(p)] += 1;
    }
    tw_ += w;
    gt_ += r;
    const size_t n = size_t(npv_);
    for (size_t j = 0; j < n; ++j) {
        for (size_t i = 0; i <= j; ++i) {
            const double v = x[j] * x[i] * w;
            if (i < j) m_[j * n + i] += v;  // upper triangle: row i, column j
            if (r > 0 && correspondence) m_[i * n + j] += w * v / r;
        }
    }
    return r;
}

void Accumulator::finish(FactorRun& s) const {
    s.sum = sum_;
    s.sum3 = cube_;
    s.sum4 = fourth_;
    s.minimum = min_;
    s.maximum = max_;
    s.sumw = sumw_;
    s.valid_counts = cases_;
    s.tw = tw_;
    s.gt = gt_;
    s.m = m_;
    s.meansq.assign(size_t(nv_), 0);
    s.var.assign(size_t(nv_), 0);
    for (size_t p = 0; p < size_t(nv_); ++p) {
        // A supplementary variable without a valid value has no moments.
        if (sumw_[p] <= 0) continue;
        s.meansq[p] = sq_[p] / sumw_[p];
        const double mean = sum_[p] / sumw_[p];
        s.var[p] = s.meansq[p] - mean * mean;
    }
    s.sums_record.clear();
    s.sums_record.insert(s.sums_record.end(), s.var.begin(), s.var.end());
    s.sums_record.insert(s.sums_record.end(), s.meansq.begin(), s.meansq.end());
    s.sums_record.insert(s.sums_record.end(), s.sum.begin(), s.sum.end());
    s.sums_record.insert(s.sums_record.end(), m_.begin(), m_.end());
}

int32_t form_analysed_matrix(FactorRun& s) {
    const int32_t n = s.npv;
    if (s.kind == kCrsp) {
        // Negative cells have no correspondence meaning and would take the root of a negative
        // product of sums.
        for (int32_t p = 0; p < n; ++p)
            if (s.minimum[size_t(p)] < 0) return -s.variable_number(p);
        for (int32_t j = 1; j <= n; ++j) {
            for (int32_t i = 1; i <= j; ++i) {
                const double product = s.sum[size_t(i - 1)] * s.sum[size_t(j - 1)];
                if (product != 0) s.at(j, i) /= std::sqrt(product);
                s.at(i, j) = s.at(j, i);
            }
        }
        return 0;
    }
    const size_t nv = size_t(s.nv);
    std::copy(s.sums_record.begin(), s.sums_record.begin() + nv, s.var.begin());
    std::copy(s.sums_record.begin() + nv, s.sums_record.begin() + 2 * nv, s.meansq.begin());
    std::copy(s.sums_record.begin() + 2 * nv, s.sums_record.begin() + 3 * nv, s.sum.begin());
    std::copy(s.sums_record.begin() + 3 * nv, s.sums_record.end(), s.m.begin());
    // The normalised kinds divide by roots of mean squares or variances.
    for (int32_t p = 0; p < n; ++p) {
        // Cases, not weights: weights of any total give the same matrix as their multiples.
        const bool none = s.valid_counts[size_t(p)] <= 1 ||
                          (s.kind == kNssp && !(s.meansq[size_t(p)] > 0)) ||
                          (s.kind == kCorr && !(s.var[size_t(p)] > 0));
        if ((s.kind == kNssp || s.kind == kCorr) && none) return s.variable_number(p);
    }
    for (int32_t j = 1; j <= n; ++j) {
        s.at(j, j) = s.tw * s.meansq[size_t(j - 1)];
        for (int32_t i = 1; i <= j; ++i) {
            double v = s.at(i, j);
            const size_t a = size_t(i - 1), b = size_t(j - 1);
            if (s.kind == kCova || s.kind == kCorr) v -= s.sum[a] * s.sum[b] / s.tw;
            if (s.kind == kNssp) v /= std::sqrt(s.meansq[a] * s.meansq[b]);
            if (s.kind == kCorr) v /= std::sqrt(s.var[a] * s.var[b]);
            v /= s.tw;
            s.at(i, j) = v;
            s.at(j, i) = v;
        }
    }
    return 0;
}

VariableStatistics variable_statistics(double cases, double n, double sum, double meansq,
                                       double var, double sum3, double sum4) {
    VariableStatistics out;
    if (n > 0) out.mean = sum / n;
    if (cases <= 1) return out;
    const double s2 = std::max(1.0, n / (n - 1)) * var;
    out.variance = s2;
    if (!(s2 > 0)) return out;
    const double sd = std::sqrt(s2);
    const double mean = out.mean;
    out.sd = sd;
    if (mean != 0) out.cv = sd / mean;
    out.skewness = (sum3 / n - (3 * meansq - 2 * mean * mean) * mean) / (sd * s2);
    out.kurtosis =
        (sum4 / n - (4 * sum3 / n - (6 * meansq - 3 * mean * mean) * mean) * mean) / (s2 * s2) -
        3;
    out.degenerate = false;
    return out;
}

}  // namespace korva::factor
