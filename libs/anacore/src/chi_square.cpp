// Chi-square distribution (mdch) by its lower and upper gamma series or the Wilson-Hilferty
// transform, its quantile (mdchi: the Wilson-Hilferty start, bracketing and secant or bisection
// refinement, then Newton steps on the exact distribution), and the chi-square test of
// normality on equal-probability classes (gtnor).
#include <algorithm>
#include <cmath>

#include "anacore/probability.h"
#include "libs/anacore/src/data_rules.h"
#include "libs/anacore/src/incomplete_gamma.h"

namespace anacore {
namespace {

constexpr int kOutOfRange = 129;
constexpr int kBadArgument = 130;
constexpr int kChiFailed = 131;
constexpr int kNoConvergence = 132;
constexpr int kUnderflow = 34;
constexpr int kFewExpected = 36;
constexpr int kTooFewExpected = 67;
constexpr int kSeriesTerms = 50;
constexpr double kSeriesEnd = 9.999999974752e-7;
// The transform's exponent and 2/9 as the single-precision constants they were.
constexpr double kThird = 0.3333333432674;
constexpr double kTwoNinths = 0.2222222;

double wilson_hilferty(double x, double df) {
    const double v = kTwoNinths / df;
    const double z = (std::pow(x / df, kThird) - (1 - v)) / std::sqrt(v);
    return z;
}

double chi_small_df(double x, double df) {
    if (x > 200) return 1;
    const double f = df / 2, h = x / 2;
    const double log_front = f * std::log(h) - h;
    if (h >= std::max(13.0, f / 2)) {
        long double sum = 1, term = 1;
        for (int j = 1; j < kSeriesTerms; ++j) {
            term *= (f - j) / h;
            sum += term;
            if (std::fabs(term) <= kSeriesEnd * std::fabs(sum)) break;
        }
        return 1 - std::exp(log_front) * static_cast<double>(sum) / (h * dgamma(f));
    }
    if (df > 25 && x < 2) return 0;
    long double sum = 1 / f, term = 1 / f;
    for (int j = 1; j < kSeriesTerms; ++j) {
        term *= h / (f + j);
        sum += term;
        if (term <= kSeriesEnd * sum) break;
    }
    return std::exp(log_front) * static_cast<double>(sum) / dgamma(f);
}

// The quantile from the Wilson-Hilferty start (alone from 40 degrees of freedom on), bracketed
// and refined on mdch to 1e-4 in probability: the start of the Newton steps below. Codes 129,
// 131 and 132 as mdchi's.
double search_quantile(double p, double df, int16_t* code, double z) {
    const double v = 2 / (9 * df);
    const double base = 1 - v + z * std::sqrt(v);
    double x = df * base * base * base;
    if (df >= 40) return x;

    int16_t chi_code = 0;
    auto chi = [&](double at) { return mdch(at, df, &chi_code); };
    // Bracket: move away from the start with doubling steps until F - p changes sign.
    double step = x / 8, prev = x;
    int dir = 0;
    double lo = 0, hi = 0;
    for (int steps = 0;; ++steps) {
        if (steps > 20) {
            *code = kOutOfRange;
            return x;
        }
        if (x < 0) x = 0;
        if (x == 0) step = 0.1;
        const double f = chi(x);
        if (chi_code != 0) {
            *code = kChiFailed;
            return x;
        }
        if (f == p) return x;
        const int next = f > p ? -1 : 1;
        if (dir != 0 && next != dir) {
            lo = std::min(prev, x);
            hi = std::max(prev, x);
            break;
        }
        step = 2 * std::fabs(step);
        prev = x;
        x += next * step;
        dir = next;
    }

    lo = std::max(lo, 0.0);
    double dlo = chi(lo) - p, dhi = chi(hi) - p;
    if (chi_code != 0) {
        *code = kChiFailed;
        return lo;
    }
    if (dlo * dhi == 0) return dlo == 0 ? lo : hi;
    const bool bisect = df <= 2 || p > 0.98;
    for (int iter = 0;; ++iter) {
        if (iter > 50) {
            *code = kNoConvergence;
            return x;
        }
        x = bisect || dlo == dhi ? (lo + hi) / 2 : lo + (hi - lo) * dlo / (dlo - dhi);
        const double d = chi(x) - p;
        if (chi_code != 0) {
            *code = kChiFailed;
            return x;
        }
        if (std::fabs(d) <= 0.0001) return x;
        if ((d < 0) == (dlo < 0)) {
            lo = x;
            dlo = d;
        } else {
            hi = x;
            dhi = d;
        }
        if (std::fabs(hi) * 1e-5 >= hi - lo) return x;
    }
}

// Bounds of the Newton steps: their number (halvings included), and the relative step at which
// they have settled.
constexpr int kNewtonSteps = 200;
constexpr double kNewtonEnd = 1e-13;

// Newton steps from x on P(chi2(df) <= x) - p, the tail nearer to p taken as it is summed (so a p
// near 1 keeps its digits), kept inside the bracket they build: a step that would leave it
// halves it instead (doubles x while no upper end is known). False when they do not settle.
bool newton_on_exact(double& x, double p, double df) {
    const long double a = df / 2;
    long double lo = 0, hi = -1, at = x > 0 ? x : 1;
    for (int step = 0; step < kNewtonSteps; ++step) {
        const GammaRatios g = incomplete_gamma(a, at / 2);
        const long double diff =
            p <= 0.5 ? g.lower - p : (1 - static_cast<long double>(p)) - g.upper;
        if (diff == 0) {
            x = static_cast<double>(at);
            return true;
        }
        if (diff < 0)
            lo = at;
        else
            hi = at;
        const long double density =
            std::exp((a - 1) * std::log(at) - at / 2 - a * std::log(2.0L) - std::lgamma(a));
        long double next = at - diff / density;
        if (!(next > lo && (hi < 0 || next < hi))) next = hi < 0 ? 2 * at : (lo + hi) / 2;
        const bool done = std::fabs(next - at) <= kNewtonEnd * at;
        at = next;
        if (done) {
            x = static_cast<double>(at);
            return std::isfinite(x) && x > 0;
        }
    }
    return false;
}

}  // namespace
}  // namespace anacore

using namespace anacore;

ANACORE_API double ANACORE_CALL mdch(double x, double df, int16_t* code) {
    if (df < 0.5 || df > 200000 || x < 0) {
        *code = kOutOfRange;
        return 0;
    }
    *code = 0;
    if (x <= 1e-12) return 0;
    if (df <= 100) return std::clamp(chi_small_df(x, df), 0.0, 1.0);
    if (x < 2) return 0;
    const double z = wilson_hilferty(x, df);
    if (z > 5) return 1;
    if (z < -18.8055) {
        *code = kUnderflow;
        return 0;
    }
    return mdnor(z);
}

ANACORE_API double ANACORE_CALL mdchi(double p, double df, int16_t* code) {
    *code = 0;
    double z = 0;
    if (mdnris(p, &z) != 0) {
        *code = kBadArgument;
        return 0;
    }
    const double start = search_quantile(p, df, code, z);
    // Outside mdch's degrees of freedom there is no distribution to invert.
    if (*code == kChiFailed) return start;
    double x = start;
    if (!newton_on_exact(x, p, df)) {
        // A search that settled does not make an unsettled quantile a found one: far in the
        // lower tail the start can even be negative.
        if (*code == 0) *code = kNoConvergence;
        return start;
    }
    // The quantile is found: a search that ran out of steps on the way does not matter.
    *code = 0;
    return x;
}

ANACORE_API int ANACORE_CALL gtnor(const float* values, int count, int k, double* result,
                                   float* observed, float* contributions) {
    if (k < 3) return kBadArgument;
    for (int c = 0; c < k; ++c) observed[c] = 0;
    for (int i = 0; i < count; ++i) {
        const double phi = mdnor(values[i]);
        const int cls = phi >= 1 ? k : std::clamp(static_cast<int>(k * phi + 1), 1, k);
        observed[cls - 1] += 1;
    }
    long double total = 0;
    for (int c = 0; c < k; ++c) total += observed[c];
    const double expected = static_cast<double>(total / k);
    // Without values there is no expected count to divide by.
    if (expected <= 0) {
        result[0] = result[1] = kNoResult;
        result[2] = 0;
        if (contributions)
            for (int c = 0; c < k; ++c) contributions[c] = kNoResult;
        return kTooFewExpected;
    }
    long double chi2 = 0;
    for (int c = 0; c < k; ++c) {
        const double term = (observed[c] - expected) * (observed[c] - expected) / expected;
        if (contributions) contributions[c] = static_cast<float>(term);
        chi2 += term;
    }
    result[0] = static_cast<double>(chi2);
    result[1] = (result[0] - (k - 2)) * 0.7071068 / std::sqrt(k - 2.0);
    int code = expected < 5 ? kFewExpected : 0;
    if (expected < 1) {
        result[2] = 0;
        return kTooFewExpected;
    }
    int16_t chi_code = 0;
    result[2] = 1 - mdch(result[0], k - 2, &chi_code);
    if (chi_code >= kOutOfRange) {
        result[2] = 0.9999;
        code = kOutOfRange;
    }
    return code;
}
