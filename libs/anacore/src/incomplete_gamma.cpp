// Regularised incomplete gamma ratios: the power series of P below x = a + 1 and the Legendre
// continued fraction of Q above it (modified Lentz evaluation), in long double.
#include "libs/anacore/src/incomplete_gamma.h"

#include <cmath>

namespace anacore {
namespace {

constexpr int kMaxTerms = 100000;
// A few units of the long double rounding (1.08e-19).
constexpr long double kEnd = 4e-19L;
// Stands in for a zero denominator of the continued fraction.
constexpr long double kTiny = 1e-4000L;

// ln(x^a e^-x / Gamma(a)), the factor both expansions share.
long double log_front(long double a, long double x) { return a * std::log(x) - x - std::lgamma(a); }

long double lower_series(long double a, long double x) {
    long double term = 1 / a, sum = term;
    for (int n = 1; n < kMaxTerms; ++n) {
        term *= x / (a + n);
        sum += term;
        if (term <= kEnd * sum) break;
    }
    return sum * std::exp(log_front(a, x));
}

long double upper_fraction(long double a, long double x) {
    long double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
    for (int n = 1; n < kMaxTerms; ++n) {
        const long double an = -n * (n - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        const long double step = d * c;
        h *= step;
        if (std::fabs(step - 1) <= kEnd) break;
    }
    return h * std::exp(log_front(a, x));
}

}  // namespace

GammaRatios incomplete_gamma(long double a, long double x) {
    if (!(x > 0)) return {0, 1};
    if (x < a + 1) {
        const long double p = lower_series(a, x);
        return {p, 1 - p};
    }
    const long double q = upper_fraction(a, x);
    return {1 - q, q};
}

}  // namespace anacore
