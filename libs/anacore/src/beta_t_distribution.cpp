// Incomplete beta ratio (mdbeta) and Student's t tail probability (MDTD) after Hill's
// algorithm: the beta ratio for large t, a normal approximation for large or fractional
// degrees of freedom, and the exact finite series otherwise.
#include <cmath>

#include "anacore/probability.h"
#include "libs/anacore/src/f_distribution.h"
#include "libs/anacore/src/data_rules.h"

namespace anacore {
namespace {

constexpr int kOutOfRange = 129;
constexpr int kBadShape = 130;
constexpr double kTwoOverPi = 0.6366198;
// ln 1e-78: below it a term no longer counts.
constexpr double kLogSmallest = -179.6016;
constexpr double kSeriesEnd = 1e-6;

// Smallest magnitude the continued fraction's partial values may take (keeps 1/d finite).
constexpr double kTiny = 1e-300;
constexpr int kMaxTerms = 100000;

double log_beta_front(double x, double a, double b) {
    return a * std::log(x) + b * std::log1p(-x) - std::log(a) -
           (dlgama(a) + dlgama(b) - dlgama(a + b));
}

// I_x(a, b) by its continued fraction (modified Lentz), which converges quickly for
// x < (a + 1) / (a + b + 2).
double beta_fraction(double x, double a, double b) {
    const auto clamp_tiny = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
    double c = 1;
    double d = 1 / clamp_tiny(1 - (a + b) * x / (a + 1));
    double h = d;
    for (int m = 1; m < kMaxTerms; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((a - 1 + m2) * (a + m2));
        d = 1 / clamp_tiny(1 + aa * d);
        c = clamp_tiny(1 + aa / c);
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1 + m2));
        d = 1 / clamp_tiny(1 + aa * d);
        c = clamp_tiny(1 + aa / c);
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-15) break;
    }
    const double log_value = log_beta_front(x, a, b) + std::log(h);
    return log_value < kLogSmallest ? 0.0 : std::exp(log_value);
}

// I_x(a, b) for 0 < x <= 0.5 by the power series
// x^a (1-x)^b / (a B(a, b)) * sum_n (a+b)_n / (a+1)_n x^n, summed in logarithms of the scale.
// Past x = (a + 1) / (a + b + 2) the terms first climb, without bound for a large b, so the
// complement is taken by the continued fraction instead.
double beta_series(double x, double a, double b) {
    if (x > (a + 1) / (a + b + 2)) return 1 - beta_fraction(1 - x, b, a);
    const double log_front = log_beta_front(x, a, b);
    long double sum = 1, term = 1;
    for (int n = 0; n < kMaxTerms; ++n) {
        term *= (a + b + n) / (a + 1 + n) * x;
        sum += term;
        if (term < kSeriesEnd * sum) break;
    }
    const double log_value = log_front + std::log(static_cast<double>(sum));
    return log_value < kLogSmallest ? 0.0 : std::exp(log_value);
}

// P(|T| >= |t|) for integer df with t^2 < df: the finite series in cos^2 = 1 / (1 + t^2/df)
// with y = sqrt(t^2/df), and the arctangent term for odd df.
double t_exact(double d, int df) {
    const double y = std::sqrt(d / df);
    const double g = 1 + d / df;
    const double c2 = 1 / g;
    const bool odd = df % 2 == 1;
    const int terms = odd ? (df - 3) / 2 : (df - 2) / 2;
    long double s = 1, term = 1;
    for (int i = 1; i <= terms; ++i) {
        term *= odd ? c2 * (2.0 * i) / (2.0 * i + 1) : c2 * (2.0 * i - 1) / (2.0 * i);
        s += term;
    }
    if (odd) {
        const double series = df == 1 ? 0.0 : static_cast<double>(y * s / g);
        return 1 - (std::atan(y) + series) * kTwoOverPi;
    }
    return 1 - static_cast<double>(y * s / std::sqrt(g));
}

// Hill's normal approximation for large or fractional df.
double t_normal(double d, double df) {
    const double a = (df - 0.5) * std::log1p(d / df);
    const double b = 48 * (df - 0.5) * (df - 0.5);
    const double z =
        std::sqrt(a) *
        (1 + ((((-0.4 * a - 3.3) * a - 24) * a - 85.5) / (0.8 * a * a + 100 + b) + a + 3) / b);
    return z < 18.8125 ? derfc(z * 0.7071068) : 0.0;
}

}  // namespace

double f_upper_tail(double f, int32_t df1, int32_t df2) {
    if (!(f > 0)) return 1;
    const double x = df2 / (df2 + df1 * f), a = df2 / 2.0, b = df1 / 2.0;
    // The fraction converges fast below (a + 1) / (a + b + 2); above, the tail is large and
    // its complement loses nothing.
    if (x < (a + 1) / (a + b + 2)) return beta_fraction(x, a, b);
    return 1 - beta_fraction(1 - x, b, a);
}

}  // namespace anacore

using namespace anacore;

ANACORE_API double ANACORE_CALL mdbeta(double x, double a, double b, int* code) {
    *code = 0;
    if (x < 0 || x > 1) {
        *code = kOutOfRange;
        return 0;
    }
    if (a <= 0 || b <= 0) {
        *code = kBadShape;
        return 0;
    }
    if (x == 0) return 0;
    if (x == 1) return 1;
    if (x > 0.5) return 1 - beta_series(1 - x, b, a);
    return beta_series(x, a, b);
}

ANACORE_API int ANACORE_CALL MDTD(double t, double df, float* p, int* code) {
    *code = 0;
    if (df < 1) {
        *code = kOutOfRange;
        return 0;
    }
    const double d = t * t;
    double prob = 0;
    if (df <= d) {
        int beta_code = 0;
        prob = mdbeta(df / (df + d), df / 2, 0.5, &beta_code);
    } else if (df != std::floor(df) || df >= 20) {
        prob = t_normal(d, df);
    } else {
        prob = t_exact(d, static_cast<int>(df));
    }
    *p = static_cast<float>(prob);
    return 0;
}
