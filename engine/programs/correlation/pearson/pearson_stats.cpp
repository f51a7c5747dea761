// PEARSON's formulas: pure functions of the sums, no I/O.
#include "engine/programs/correlation/pearson/pearson_stats.h"

#include <algorithm>
#include <cmath>

namespace korva::pearson {

namespace {

// 1 - r^2 at or below this makes t undefined.
constexpr double kPerfectFit = 1e-14;

}  // namespace

PairStatistics pair_statistics(const PairSums& s, double shift_i, double shift_j, bool weighted,
                               double n_i, double n_j) {
    PairStatistics p;
    const double w = s.w;
    p.w = w;
    const double a = std::max(0.0, w * s.wxx - s.wx * s.wx);
    const double b = std::max(0.0, w * s.wyy - s.wy * s.wy);
    double ratio = 1;
    const double m = weighted ? std::min(n_i, n_j) : w;
    // Cases, not weights, decide whether a pair has a correlation and t: weights of any total
    // give the same r as their multiples.
    if (s.n > 1 && std::sqrt(a * b) > 0) {
        const double c = w * s.wxy - s.wx * s.wy;
        p.covariance = c / w / w;
        p.r = c / std::sqrt(a * b);
        p.correlated = true;
        const double rest = 1 - p.r * p.r;
        // t has m - 2 degrees of freedom: none left, or a perfect fit, leaves it without a value.
        if (s.n <= 2 || m <= 2 || rest <= kPerfectFit) {
            p.t = kUndefinedT;
        } else {
            p.t = p.r * std::sqrt((m - 2) / rest);
            p.t_defined = true;
        }
    }
    // Weighted, the standard deviations take their degrees of freedom from the cases, as t does.
    if (weighted && m > 0) ratio = w / m;
    const double divisor = w > 0 ? w : 1;
    p.mean_i = (s.wx + shift_i * s.w) / divisor;
    p.mean_j = (s.wy + shift_j * s.w) / divisor;
    const double d = s.n > 1 ? (w - ratio) * w : 1;
    p.sd_i = d > 0 ? std::sqrt(a / d) : 0;
    p.sd_j = d > 0 ? std::sqrt(b / d) : 0;
    return p;
}

Regression regression(const PairStatistics& p) {
    Regression g;
    if (p.sd_i > 0 && p.sd_j > 0) {
        g.defined = true;
        g.b_ij = p.sd_i * p.r / p.sd_j;
        g.b_ji = p.sd_j * p.r / p.sd_i;
        g.a_ij = p.mean_i - p.mean_j * g.b_ij;
        g.a_ji = p.mean_j - p.mean_i * g.b_ji;
    }
    return g;
}

double raw_cross_product(const PairSums& s, double shift_i, double shift_j) {
    return s.wxy + shift_j * s.wx + shift_i * s.wy + shift_i * shift_j * s.w;
}

VariableStatistics variable_statistics(const VariableSums& s, double shift) {
    VariableStatistics v;
    v.n = s.n;
    v.w = s.w;
    if (s.w == 0) return v;
    v.sum = s.wd + s.w * shift;
    v.sum_squares = s.wdd + 2 * shift * s.wd + s.w * shift * shift;
    v.mean = shift + s.wd / s.w;
    const double var = std::max(0.0, s.w * s.wdd - s.wd * s.wd);
    const double d = s.w * s.w - s.w * s.w / s.n;
    v.sd = d > 0 ? std::sqrt(var / d) : 0;
    return v;
}

double variance_divisor_n(double n, double sd) { return n > 0 ? (n - 1) * sd * sd / n : 0; }

double sd_divisor_n(double n, double sd) { return n > 0 ? sd * std::sqrt((n - 1) / n) : 0; }

CellStatistics cell_statistics(const CellSums& s, double shift_y) {
    CellStatistics c;
    c.w = s.w;
    if (s.w == 0) return c;
    c.with_cases = true;
    const double sxy = s.xy - s.x * s.y / s.w;
    const double var_y = (s.w * s.yy - s.y * s.y) / (s.w * s.w);
    const double var_x = (s.w * s.xx - s.x * s.x) / (s.w * s.w);
    c.mean_y = shift_y + s.y / s.w;
    c.covariance = sxy / s.w;
    const double spread = std::sqrt(std::max(0.0, var_x * var_y)) * s.w;
    if (var_x * var_y <= 0 || spread <= 0) {
        c.r = 0;
        c.covariance = 0;
    } else {
        c.r = sxy / spread;
        c.correlated = true;
    }
    c.negative_y = var_y < 0;
    c.negative_x = var_x < 0;
    // A negative variance (rounding) and a one-case cell have no standard deviation: 0.
    if (!c.negative_y && s.n > 1) c.sd_y = std::sqrt(var_y) * std::sqrt(s.n / (s.n - 1));
    return c;
}

}  // namespace korva::pearson
