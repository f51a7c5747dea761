// The F and t tails are beta ratios (anacore32's mdbeta); the chi-square tail is the upper
// incomplete gamma ratio Q(df/2, chi2/2), by its series below a + 1 and its continued fraction
// above, so small tails keep their relative precision instead of being 1 - P.
#include "engine/programs/common/distribution_tails.h"

#include <cmath>

#include "anacore/probability.h"

namespace korva {
namespace {

constexpr int kMaxTerms = 100000;
constexpr double kRelativeEnd = 1e-15;
constexpr double kTiny = 1e-300;

double log_gamma_front(double a, double x) { return a * std::log(x) - x - std::lgamma(a); }

// P(a, x) by the series x^a e^-x / Gamma(a + 1) * sum x^n / (a+1)_n.
double lower_gamma_series(double a, double x) {
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n < kMaxTerms; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < kRelativeEnd * std::fabs(sum)) break;
    }
    return std::exp(log_gamma_front(a, x)) * sum;
}

// Q(a, x) by its continued fraction (modified Lentz).
double upper_gamma_fraction(double a, double x) {
    double b = x + 1 - a;
    double c = 1 / kTiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < kMaxTerms; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < kRelativeEnd) break;
    }
    return std::exp(log_gamma_front(a, x)) * h;
}

double beta_ratio(double x, double a, double b) {
    int32_t code = 0;
    const double value = ::mdbeta(x, a, b, &code);
    return code == 0 ? value : 1.0;
}

}  // namespace

double chi_square_upper_tail(double chi2, double df) {
    if (!(df > 0) || !(chi2 > 0)) return 1.0;
    const double a = df / 2;
    const double x = chi2 / 2;
    if (x < a + 1) return 1 - lower_gamma_series(a, x);
    return upper_gamma_fraction(a, x);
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
