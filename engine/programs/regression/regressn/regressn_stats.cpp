// The formulas of one regression equation's results.
#include "engine/programs/regression/regressn/regressn_stats.h"

#include <cmath>

#include "engine/programs/common/sweep_operator.h"

namespace korva::regressn {

namespace {

double at(const EquationView& e, int32_t i, int32_t j) {
    return e.a[size_t(program::packed_index(i, j))];
}

}  // namespace

// The scale is the root of y's sum of squares, not a standard deviation. With residual 0.36, scale
// 10 and df 4 the result is 10 * sqrt(0.09) = 3.
double estimate_error(double residual, double scale_y, double df) {
    return residual > 0 ? scale_y * std::sqrt(residual / df) : 0.0;
}

FitSummary summarise(const EquationView& e) {
    FitSummary out;
    const double sy = e.scales[size_t(e.y)];
    const double my = e.means[size_t(e.y)];
    double r2 = 1.0 - at(e, e.y, e.y);
    double fitted_mean = 0;  // P: the sum of b(j) m(j)
    for (int32_t j : e.terms) {
        Coefficient c;
        c.position = j;
        c.beta = at(e, j, e.y);
        // Leaves standardised units: beta 0.5 with scales 20 for y and 4 for the predictor gives b
        // = 2.5.
        c.b = c.beta * sy / e.scales[size_t(j)];
        fitted_mean += c.b * e.means[size_t(j)];
        out.coefficients.push_back(c);
    }
    out.constant = e.no_constant ? 0.0 : my - fitted_mean;
    if (e.no_constant) {
        // Squared correlation of the observed and the fitted values.
        const double t = sy * sy, n = e.cases;
        // Through the origin, the sum of y times fitted and the sum of squared fitted values both
        // equal t * r2; subtracting the mean products centres them.
        const double cross = t * r2 - n * my * fitted_mean;
        r2 = cross * cross / ((t * r2 - n * fitted_mean * fitted_mean) * (t - n * my * my));
    }
    const double p = double(e.terms.size());
    // An infinite or NaN r2 is carried into the results, while zero or less leaves these fields at
    // 0.
    if (r2 > 0 || !std::isfinite(r2)) {
        out.r2 = r2;
        out.r = std::sqrt(r2);
        out.adjusted_r2 = 1.0 - (e.cases - 1) / e.df * (1.0 - r2);
        out.adjusted_r = out.adjusted_r2 > 0 ? std::sqrt(out.adjusted_r2) : 0.0;
        out.f = (r2 * e.df / p) / (1.0 - r2);
    }
    for (Coefficient& c : out.coefficients) {
        const double sj = e.scales[size_t(c.position)];
        // Swept-in diagonals are negative, hence the absolute value. With c(j,j) = 4, others_r2 is
        // 0.75, and beta 0.6 gives part_r2 0.09.
        const double inverse = std::fabs(at(e, c.position, c.position));  // c(j,j)
        c.se_b = std::sqrt(inverse) * e.se / sj;
        c.se_beta = c.se_b * sj / sy;
        c.t = std::fabs(c.b / c.se_b);
        c.partial_r2 = c.t * c.t / (c.t * c.t + e.df);
        c.part_r2 = c.beta * c.beta / inverse;
        c.others_r2 = 1.0 - 1.0 / inverse;
    }
    return out;
}

}  // namespace korva::regressn
