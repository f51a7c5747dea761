// FACTOR's formulas: sums and cross products of the valid cases, the analysed matrices and the
// statistics of the variables.
#include "engine/programs/factor/factor_stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace korva::factor {

namespace {

// Cases held before they are summed; the most principal variables summed so.
constexpr int32_t kMostHeldVariables = 8;

// The sums of the cases held, N principal variables each, with the same additions in the same
// order as Accumulator::add_case makes them case after case.
template <size_t N>
void add_fixed(const double* x, const double* w, size_t cases, double* sum, double* sq,
               double* m, double& tw, double& gt) {
    std::array<double, N> s, q;
    std::array<double, N * N> c;
    std::copy(sum, sum + N, s.begin());
    std::copy(sq, sq + N, q.begin());
    std::copy(m, m + N * N, c.begin());
    double t = tw, g = gt;
    for (size_t k = 0; k < cases; ++k) {
        const double* v = x + k * N;
        const double wk = w[k];
        double r = 0;
        for (size_t p = 0; p < N; ++p) r += wk * v[p];
        for (size_t p = 0; p < N; ++p) {
            const double wv = wk * v[p];
            s[p] += wv;
            q[p] += wv * v[p];
        }
        t += wk;
        g += r;
        for (size_t j = 0; j < N; ++j)
            for (size_t i = 0; i < j; ++i) c[j * N + i] += v[j] * v[i] * wk;
    }
    std::copy(s.begin(), s.end(), sum);
    std::copy(q.begin(), q.end(), sq);
    std::copy(c.begin(), c.end(), m);
    tw = t;
    gt = g;
}

template <size_t... N>
void add_fixed_of(size_t n, std::index_sequence<N...>, const double* x, const double* w,
                  size_t cases, double* sum, double* sq, double* m, double& tw, double& gt) {
    ((n == N + 1 ? add_fixed<N + 1>(x, w, cases, sum, sq, m, tw, gt) : void()), ...);
}

}  // namespace

Accumulator::Accumulator(int32_t nv, int32_t npv, bool moments, bool extremes, bool skips)
    : nv_(nv), npv_(npv), moments_(moments), extremes_(extremes), skips_(skips),
      block_(size_t(kMatrix) * size_t(nv) + size_t(npv) * size_t(npv), 0.0) {
    std::fill(sums(kLeast), sums(kLeast) + nv, 1e38);
    std::fill(sums(kLargest), sums(kLargest) + nv, -1e38);
    holds_ = !skips && !moments && !extremes && nv == npv && nv >= 1 && nv <= kMostHeldVariables;
    if (holds_) {
        held_x_.resize(kHeldCases * size_t(nv));
        held_w_.resize(kHeldCases);
    }
}

// Not vectorised, as add_case.
[[gnu::optimize("no-tree-vectorize")]] double Accumulator::row_total(const double* x,
                                                                      double w) const {
    double r = 0;
    for (int32_t p = 0; p < npv_; ++p) r += w * x[size_t(p)];
    return r;
}

void Accumulator::add_held() {
    add_fixed_of(size_t(nv_), std::make_index_sequence<kMostHeldVariables>(), held_x_.data(),
                 held_w_.data(), held_, sums(kSum), sums(kSquares), sums(kMatrix), tw_, gt_);
    principal_cases_ += double(held_);
    held_ = 0;
}

// Not vectorised: the values were stored one by one just before, and a wide load of them
// would wait for the stores to reach the cache instead of taking them as they are.
[[gnu::optimize("no-tree-vectorize")]] double Accumulator::add_case(std::span<const double> values,
                             std::span<const unsigned char> skipped, double w, bool principal,
                             bool correspondence) {
    // Every case runs through here: the sums are kept apart from the values for the compiler.
    const double* __restrict x = values.data();
    const double r = row_total(x, w);
    if (!principal) return r;
    if (hold(x, w)) return r;
    const size_t nv = size_t(nv_);
    double* __restrict sum = sums(kSum);
    double* __restrict sq = sums(kSquares);
    double* __restrict cube = sums(kCubes);
    double* __restrict fourth = sums(kFourths);
    double* __restrict least = sums(kLeast);
    double* __restrict largest = sums(kLargest);
    double* __restrict sumw = sums(kWeights);
    double* __restrict cases = sums(kCases);
    const bool skips = skips_, moments = moments_, extremes = extremes_;
    for (size_t p = 0; p < nv; ++p) {
        if (skips && skipped[p] != 0) continue;
        const double v = x[p];
        const double wv = w * v;
        sum[p] += wv;
        sq[p] += wv * v;
        if (moments) {
            const double wv3 = wv * v * v;
            cube[p] += wv3;
            fourth[p] += wv3 * v;
        }
        if (extremes) {
            least[p] = std::min(least[p], v);
            largest[p] = std::max(largest[p], v);
        }
        // Without skips every variable takes every case: its weights and count are the totals'.
        if (skips) {
            sumw[p] += w;
            cases[p] += 1;
        }
    }
    if (!skips) ++principal_cases_;
    tw_ += w;
    gt_ += r;
    // Each cell takes one term a case: above the diagonal (row i, column j) the cross
    // products, the diagonal and below it the correspondence terms.
    const size_t n = size_t(npv_);
    double* __restrict m = sums(kMatrix);
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < j; ++i) m[j * n + i] += x[j] * x[i] * w;
    if (r > 0 && correspondence) {
        for (size_t j = 0; j < n; ++j) {
            for (size_t i = 0; i <= j; ++i) {
                const double v = x[j] * x[i] * w;
                m[i * n + j] += w * v / r;
            }
        }
    }
    return r;
}

void Accumulator::finish(FactorRun& s) {
    if (held_ > 0) add_held();
    const size_t nv = size_t(nv_);
    const std::vector<double> sq = copy(kSquares, nv);
    const std::vector<double> sumw = skips_ ? copy(kWeights, nv) : std::vector<double>(nv, tw_);
    const std::vector<double> m = copy(kMatrix, size_t(npv_) * size_t(npv_));
    s.sum = copy(kSum, nv);
    s.sum3 = copy(kCubes, nv);
    s.sum4 = copy(kFourths, nv);
    s.minimum = copy(kLeast, nv);
    s.maximum = copy(kLargest, nv);
    s.sumw = sumw;
    s.valid_counts = skips_ ? copy(kCases, nv) : std::vector<double>(nv, principal_cases_);
    s.tw = tw_;
    s.gt = gt_;
    s.m = m;
    s.meansq.assign(nv, 0);
    s.var.assign(nv, 0);
    for (size_t p = 0; p < nv; ++p) {
        // A supplementary variable without a valid value has no moments.
        if (sumw[p] <= 0) continue;
        s.meansq[p] = sq[p] / sumw[p];
        const double mean = s.sum[p] / sumw[p];
        s.var[p] = s.meansq[p] - mean * mean;
    }
    s.sums_record.clear();
    s.sums_record.insert(s.sums_record.end(), s.var.begin(), s.var.end());
    s.sums_record.insert(s.sums_record.end(), s.meansq.begin(), s.meansq.end());
    s.sums_record.insert(s.sums_record.end(), s.sum.begin(), s.sum.end());
    s.sums_record.insert(s.sums_record.end(), m.begin(), m.end());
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
