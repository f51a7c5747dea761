// The F and t tails are beta ratios (anacore32's mdbeta); the chi-square tail is the upper
// incomplete gamma ratio Q(df/2, chi2/2) of anacore32's numerics, which sums the smaller of P
// and Q directly, so small tails keep their relative precision instead of being 1 - P.
#include "engine/programs/common/distribution_tails.h"

#include <cmath>

#include "anacore/probability.h"
#include "libs/anacore/src/incomplete_gamma.h"

namespace korva {
namespace {

double beta_ratio(double x, double a, double b) {
    int32_t code = 0;
    const double value = ::mdbeta(x, a, b, &code);
    return code == 0 ? value : 1.0;
}

}  // namespace

double chi_square_upper_tail(double chi2, double df) {
    if (!(df > 0) || !(chi2 > 0)) return 1.0;
    return static_cast<double>(anacore::incomplete_gamma(df / 2, chi2 / 2).upper);
}

double f_upper_tail(double f, double df1, double df2) {
    if (!(df1 > 0) || !(df2 > 0) || !(f > 0)) return 1.0;
    return beta_ratio(df2 / (df2 + df1 * f), df2 / 2, df1 / 2);
}

double t_two_sided_tail(double t, double df) {
    if (!(df > 0)) return 1.0;
    if (t == 0) return 1.0;
    return beta_ratio(df / (df + t * t), df / 2, 0.5);
}

double normal_upper_tail(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }

}  // namespace korva
