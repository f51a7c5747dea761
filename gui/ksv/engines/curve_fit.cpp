/*
 * Fits one of six curves to values over time: a line, an exponential with offset, a quadratic, a
 * logarithm, a logistic or a power with offset. FitCurve drops incomplete pairs, maps the times
 * onto 0..1 and takes its start from the caller through ToUnit or from the least squares in Start.
 * The Powell minimizer refines it on the mean error of CurveValue, and ToTimes carries the result
 * back to the caller's times. The model switches share one parameter order and must change
 * together.
 */
#include "gui/ksv/engines/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/ksv/engines/powell_minimizer.h"
#include "gui/ksv/engines/trend_estimator.h"
#include "gui/shared/series.h"

namespace korva::ksv {

using korva::gui::IsValidValue;

namespace {

// Stands in for a curve value that is undefined or too large. Being finite, it can still be
// squared in double precision.
constexpr double kOverflow = 1.5e37;
constexpr double kNarrow = 1e-12;

// Least squares of v on the given basis functions of u.
template <int Q, class Basis>
bool BasisFit(const std::vector<double>& u, const std::vector<double>& v, Basis basis, double* out) {
    // The normal equations: a is the Q by Q matrix row by row, rhs the products with v.
    std::vector<double> a(Q * Q, 0.0), rhs(Q, 0.0);
    double x[Q];
    for (size_t j = 0; j < u.size(); ++j) {
        // Start relies on this skip to leave out the points it could not transform.
        if (!IsValidValue(v[j])) continue;
        basis(u[j], x);
        for (int k = 0; k < Q; ++k) {
            rhs[static_cast<size_t>(k)] += x[k] * v[j];
            for (int l = 0; l < Q; ++l) a[static_cast<size_t>(k * Q + l)] += x[k] * x[l];
        }
    }
    // On success a holds the inverse, which the loop below multiplies by rhs; on failure out is
    // not written.
    if (!InvertSymmetric(a, Q)) return false;
    for (int k = 0; k < Q; ++k) {
        out[k] = 0.0;
        for (int l = 0; l < Q; ++l) out[k] += a[static_cast<size_t>(k * Q + l)] * rhs[static_cast<size_t>(l)];
    }
    return true;
}

bool Line(const std::vector<double>& u, const std::vector<double>& v, double& slope, double& intercept) {
    double out[2];
    if (!BasisFit<2>(u, v, [](double t, double* x) { x[0] = t, x[1] = 1.0; }, out)) return false;
    slope = out[0], intercept = out[1];
    return true;
}

// Closed-form starts in the rescaled times.
bool Start(int model, const std::vector<double>& u, const std::vector<double>& y, double* s) {
    double lo = 3e38, hi = -3e38;
    for (double v : y)
        if (IsValidValue(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    const double spread = hi - lo;
    std::vector<double> z(y.size(), -2e36);
    switch (model) {
    case 0: return Line(u, y, s[0], s[1]);
    case 1:
        // An offset 1% of the spread below the lowest value keeps the logarithm's argument
        // positive: values from 10 to 20 give 9.9, and log(0.1) at the lowest.
        s[2] = lo - 0.01 * spread;
        for (size_t j = 0; j < y.size(); ++j)
            if (IsValidValue(y[j])) z[j] = std::log(y[j] - s[2]);
        return Line(u, z, s[0], s[1]);
    case 2: return BasisFit<3>(u, y, [](double t, double* x) { x[0] = t * t, x[1] = t, x[2] = 1.0; }, s);
    case 3: {
        // Shifted by 1 the rescaled times run from 1 to 2, so the logarithm is finite at u = 0.
        s[1] = 1.0;
        std::vector<double> lu(u.size());
        for (size_t j = 0; j < u.size(); ++j) lu[j] = std::log(u[j] + 1.0);
        return Line(lu, y, s[0], s[2]);
    }
    case 4:
        // With the ceiling s[0] fixed, log(s[0] / y - 1) = p[1] - p[2] u is a line, hence the sign
        // change of the slope afterwards. A highest value of 8 gives a ceiling of 10 and log(0.25)
        // there.
        s[0] = hi > 0 ? 1.25 * hi : 1.0;
        for (size_t j = 0; j < y.size(); ++j)
            if (IsValidValue(y[j]) && y[j] > 0 && s[0] / y[j] > 1.0) z[j] = std::log(s[0] / y[j] - 1.0);
        if (!Line(u, z, s[2], s[1])) return false;
        s[2] = -s[2];
        return true;
    case 5:
        // Power 1 and offset 0 reduce the model to a straight line, which can be solved directly.
        s[2] = 1.0, s[3] = 0.0;
        return Line(u, y, s[0], s[1]);
    default: return false;
    }
}

// Parameters for u = (t - t0) / range turned into parameters for t, and back.
void ToTimes(int model, double* p, double t0, double range) {
    switch (model) {
    case 0:
    case 1:
    case 5: {
        // Slope 6 and intercept 1 with t0 = 10 and range 3 become 2 and 1 - 20 = -19; both forms
        // give 7 at t = 13.
        const double a = p[0] / range;
        p[1] -= a * t0;
        p[0] = a;
        break;
    }
    case 2: {
        const double a = p[0] / (range * range), b = p[1] / range;
        p[2] += a * t0 * t0 - b * t0;
        p[1] = b - 2 * a * t0;
        p[0] = a;
        break;
    }
    case 3:
        // log(u + p[1]) = log(t - t0 + p[1] range) - log(range), so the range moves into the
        // constant term.
        p[2] -= p[0] * std::log(range);
        p[1] = p[1] * range - t0;
        break;
    case 4: {
        const double c = p[2] / range;
        p[1] += c * t0;
        p[2] = c;
        break;
    }
    default: break;
    }
}

void ToUnit(int model, double* p, double t0, double range) {
    switch (model) {
    case 0:
    case 1:
    case 5:
        // The intercept needs the slope per unit of t, so it is updated before the slope is
        // scaled: -19 + 2 * 10 = 1, then 2 * 3 = 6.
        p[1] += p[0] * t0;
        p[0] *= range;
        break;
    case 2: {
        const double a = p[0], b = p[1];
        p[2] += a * t0 * t0 + b * t0;
        p[1] = (b + 2 * a * t0) * range;
        p[0] = a * range * range;
        break;
    }
    case 3:
        p[1] = (p[1] + t0) / range;
        p[2] += p[0] * std::log(range);
        break;
    case 4:
        p[1] -= p[2] * t0;
        p[2] *= range;
        break;
    default: break;
    }
}

}  // namespace

// 0 for an unknown model, which FitCurve refuses.
int CurveParamCount(int model) {
    static const int counts[] = {2, 3, 3, 3, 3, 4};
    return model >= 0 && model <= 5 ? counts[model] : 0;
}

double CurveValue(int model, const double* p, double t) {
    switch (model) {
    case 0: return p[0] * t + p[1];
    case 1: {
        const double x = p[0] * t + p[1];
        // Below -125 the exponential is negligible and the offset alone remains; from log(1e36),
        // about 82.9, it counts as overflow.
        if (x >= std::log(1e36) || x <= -125) return x <= -125 ? p[2] : kOverflow;
        return p[2] + std::exp(x);
    }
    case 2: return p[0] * t * t + p[1] * t + p[2];
    case 3: return t + p[1] > 0 ? p[2] + p[0] * std::log(t + p[1]) : kOverflow;
    case 4: {
        const double x = p[1] - p[2] * t;
        return x < 86 ? p[0] / (1 + std::exp(x)) : kOverflow;
    }
    case 5: {
        const double base = p[0] * t + p[1];
        // The size of the power is judged by its decimal exponent before pow is called: base 100
        // to the power 18 reaches 36 and is refused. The test for base <= 0 comes first because
        // log10 needs a positive argument.
        if (base <= 0 || p[2] * std::log10(base) >= 36) return kOverflow;
        return std::pow(base, p[2]) + p[3];
    }
    default: return kOverflow;
    }
}

// fitted needs room for count + extra values. On -1 neither params nor fitted has been written.
int FitCurve(const CurveFitRequest& r, double* params, double* fitted, EngineHost& host) {
    const int q = CurveParamCount(r.model);
    std::vector<double> u, y;
    double t0 = 3e38, t1 = -3e38, lo = 3e38, hi = -3e38;
    for (int j = 0; j < r.count; ++j) {
        if (!IsValidValue(r.times[j]) || !IsValidValue(r.values[j])) continue;
        t0 = std::min(t0, r.times[j]), t1 = std::max(t1, r.times[j]);
        lo = std::min(lo, r.values[j]), hi = std::max(hi, r.values[j]);
        u.push_back(r.times[j]);
        y.push_back(r.values[j]);
    }
    const double range = t1 - t0;
    double start[4] = {};
    // At least one point more than parameters is required, three for a line. The negated
    // comparisons also refuse NaN, and without valid pairs range is negative and fails too.
    if (q == 0 || static_cast<int>(y.size()) < q + 1 || !(range > kNarrow) || !(hi - lo > kNarrow)) {
        host.ShowDiagnostic("Initialization error");
        return -1;
    }
    for (double& t : u) t = (t - t0) / range;
    // A given start is in the caller's times, while the minimizer works in 0..1.
    if (r.startGiven) {
        std::copy(params, params + q, start);
        ToUnit(r.model, start, t0, range);
    } else if (!Start(r.model, u, y, start)) {
        host.ShowDiagnostic("Initialization error");
        return -1;
    }
    const Objective error = [&](const double* p) {
        double sum = 0.0;
        for (size_t j = 0; j < u.size(); ++j) {
            const double e = CurveValue(r.model, p, u[j]) - y[j];
            sum += r.absoluteError ? std::fabs(e) : e * e;
        }
        // A squared residual of kOverflow is about 2e74; the cap keeps the objective within
        // kOverflow.
        return std::min(sum / static_cast<double>(u.size()), kOverflow);
    };
    std::vector<double> w1(static_cast<size_t>(q)), w2(static_cast<size_t>(q)), xi(static_cast<size_t>(q * q));
    MinimizePowell(r.maxIter, 1e-6, r.tol, error, q, start, error(start), w1.data(), w2.data(), xi.data(), 0, host);
    // Has to come before the copy and the fitted values, which use the original times.
    ToTimes(r.model, start, t0, range);
    std::copy(start, start + q, params);
    for (int j = 0; j < r.count; ++j) fitted[j] = CurveValue(r.model, params, r.times[j]);
    const double last = r.count > 0 ? r.times[r.count - 1] : 0.0;
    // Extra values follow the last time in steps of 1: after time 10 come 11, 12 and so on.
    for (int k = 0; k < r.extra; ++k) fitted[r.count + k] = CurveValue(r.model, params, last + 1.0 + k);
    return 0;
}

}  // namespace korva::ksv
