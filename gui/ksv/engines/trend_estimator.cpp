/*
 * Fits one of six trend curves to a stretch of a series by least squares, forecasts beyond the
 * series, and offers straight-line helpers that remove or test a slope. EstimateTrend checks the
 * stretch, lifts non-positive values if the host agrees, and calls FitModel. Curves linear in
 * their coefficients are solved at once by DirectFit; the others get starts from a straightened
 * form of the curve, which OfferStart collects and RefineFromStarts hands to GaussNewton. Both
 * paths leave the coefficients in params and the inverse normal matrix in inverse_, from which
 * standard errors, bounds and probabilities are then derived.
 */
#include "gui/ksv/engines/trend_estimator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "anacore32.h"
#include "gui/ksv/engines/householder_qr.h"

namespace korva::ksv {

using korva::gui::IsValidValue;
using korva::gui::kNoValue;

namespace {

// Spreads below this count as zero, so that an exact fit does not lead to a division by zero.
constexpr double kTiny = 1e-100;
constexpr size_t kMostStarts = 4;  // refinements tried before a fit is refused
constexpr size_t kThinnedValues = 50000;  // a further start's first refinement takes at most these
constexpr double kLargestPowerLog = 100 * 2.302585092994046;  // ln(10^100): the power trend's bound
// Half-width of the forecast bounds in standard errors.
constexpr double kBoundFactor = 1.96;

bool Valid(double v) { return IsValidValue(v); }

// Straight line v = slope x + intercept through the valid v over the given x.
bool LinearFit(const std::vector<double>& v, const std::vector<double>& x, double& slope, double& intercept) {
    // Builds the 2 x 2 normal matrix and solves by its inverse. For x = 1, 2, 3 and v = 3, 5, 7
    // the sums are 14, 6 and 3, sxy is 34 and sy 15; the inverse 0.5, -1, -1, 2.333 gives slope 17
    // - 15 = 2 and intercept -34 + 35 = 1.
    std::vector<double> a(4, 0.0);
    double sxy = 0, sy = 0;
    for (size_t j = 0; j < v.size(); ++j) {
        if (!Valid(v[j]) || !Valid(x[j])) continue;
        a[0] += x[j] * x[j];
        a[1] += x[j];
        a[3] += 1.0;
        sxy += x[j] * v[j];
        sy += v[j];
    }
    a[2] = a[1];
    if (!InvertSymmetric(a, 2)) return false;
    slope = a[0] * sxy + a[1] * sy;
    intercept = a[2] * sxy + a[3] * sy;
    return true;
}

// Consecutive times first, first + 1 and so on. They are not reduced by their mean, so an
// intercept always refers to time 0.
std::vector<double> Times(int first, size_t m) {
    std::vector<double> t(m);
    for (size_t j = 0; j < m; ++j) t[j] = first + static_cast<double>(j);
    return t;
}

}  // namespace

// The index is the model number that ModelDerivatives switches on, and A, B, C are the
// coefficients in their stored order. Other numbers give an empty text. The strings are static, so
// the caller must not free them.
const char* TrendModelText(int model) {
    static const char* const texts[] = {"A*t+B", "exp(A*t+B)", "A*t^2 + B*t + C", "A*Ln(t + B) + C", "A/(1 + exp(B - C*t))",
                                        "A*(t+B)^C"};
    return model >= 0 && model <= 5 ? texts[model] : "";
}

// Inverts the row-major p x p matrix in place by Gauss-Jordan steps without row exchanges, which
// suits the positive definite normal matrices passed here. For 4, 2, 2, 3 the pivots are 4 and
// then 3 - 2 * 0.5 = 2, and the result is 0.375, -0.25, -0.25, 0.5. On false the matrix is left
// half transformed and must not be used.
bool InvertSymmetric(std::vector<double>& a, int p) {
    for (int k = 0; k < p; ++k) {
        const double pivot = a[static_cast<size_t>(k * p + k)];
        if (std::fabs(pivot) <= 1e-75) return false;
        for (int j = 0; j < p; ++j)
            if (j != k) a[static_cast<size_t>(k * p + j)] /= pivot;
        for (int i = 0; i < p; ++i) {
            if (i == k) continue;
            const double f = a[static_cast<size_t>(i * p + k)];
            for (int j = 0; j < p; ++j)
                if (j != k) a[static_cast<size_t>(i * p + j)] -= f * a[static_cast<size_t>(k * p + j)];
            a[static_cast<size_t>(i * p + k)] = -f / pivot;
        }
        a[static_cast<size_t>(k * p + k)] = 1.0 / pivot;
    }
    // Rounding can leave the two halves slightly different; copying the upper one down makes the
    // result exactly symmetric.
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < i; ++j) a[static_cast<size_t>(i * p + j)] = a[static_cast<size_t>(j * p + i)];
    return true;
}

// Keeps pointers to the record and the host, so both must outlive the estimator. A constructor
// cannot return a failure: allocated_ carries it, and EstimateTrend refuses to run without it.
CTrendEstimator::CTrendEstimator(CTrendParams& record, EngineHost& host) : record_(&record), host_(&host) {
    model = record.model;
    n = record.preparedSeries ? record.preparedSeries->length : 0;
    h = record.forecastSteps;
    p = GetParamCount(model);
    allocated_ = AllocWork();
}

// Sizes the result arrays once, so that the later steps can index them without checks. A refused
// allocation becomes false here instead of an exception leaving the constructor.
bool CTrendEstimator::AllocWork() {
    // The forecasts extend the series: their count must fit beside its length.
    if (n < 0 || h < 0 || static_cast<long long>(n) + h > INT_MAX) return false;
    try {
        cov.assign(static_cast<size_t>(p * p), 0.0);
        tValues.assign(static_cast<size_t>(p), 0.0f);
        pValues.assign(static_cast<size_t>(p), 0.0f);
        values.assign(static_cast<size_t>(n), 0.0f);
        fitted.assign(static_cast<size_t>(n), 0.0f);
        residuals.assign(static_cast<size_t>(n), 0.0f);
        if (h > 0) {
            forecast.assign(static_cast<size_t>(h), 0.0f);
            upper.assign(static_cast<size_t>(h), 0.0f);
            lower.assign(static_cast<size_t>(h), 0.0f);
            forecastVar.assign(static_cast<size_t>(h), 0.0);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Value of the curve at time t and, when g is not null, its derivatives by the coefficients in the
// order of par. False means the curve cannot be evaluated there; the fit then rejects that start
// or step.
bool CTrendEstimator::ModelDerivatives(const double* par, double t, double& value, double* g) const {
    const double A = par[0], B = par[1], C = p > 2 ? par[2] : 0.0;
    switch (model) {
    case 0:
        value = A * t + B;
        if (g) g[0] = t, g[1] = 1;
        return true;
    case 1: {
        const double x = A * t + B;
        // exp(600) is about 4e260 and still fits a double; a wilder trial step is refused before
        // it can put infinity into the sums. Large negative exponents need no guard, since exp
        // then just tends to 0.
        if (x > 600) return false;
        const double e = std::exp(x);
        value = e;
        if (g) g[0] = t * e, g[1] = e;
        return true;
    }
    case 2:
        value = A * t * t + B * t + C;
        if (g) g[0] = t * t, g[1] = t, g[2] = 1;
        return true;
    case 3: {
        // The logarithm needs t + B above zero, so the earliest time used sets the lowest B that
        // can be tried.
        if (t + B <= 0) return false;
        const double l = std::log(t + B);
        value = A * l + C;
        if (g) g[0] = l, g[1] = A / (t + B), g[2] = 1;
        return true;
    }
    case 4: {
        const double x = B - C * t;
        if (x > 600) return false;
        const double e = std::exp(x), d = 1.0 + e;
        value = A / d;
        if (g) g[0] = 1.0 / d, g[1] = -A * e / (d * d), g[2] = A * t * e / (d * d);
        return true;
    }
    case 5: {
        // (t + B)^C as exp(C ln(t + B)): one logarithm serves the power, its guard (C log10(t + B)
        // at most 100) and the derivative by C.
        if (t + B <= 0) return false;
        const double l = std::log(t + B);
        if (C * l > kLargestPowerLog) return false;
        const double q = std::exp(C * l);
        value = A * q;
        if (g) g[0] = q, g[1] = A * C * q / (t + B), g[2] = A * q * l;
        return true;
    }
    default: return false;
    }
}

// Sum of squared errors over the valid values; value j lies at first + timeStep_ * j. One time
// where the curve cannot be evaluated makes the whole sum unusable, which ok reports; the returned
// 0 is then no perfect fit.
double CTrendEstimator::ErrorSum(const std::vector<double>& y, int first, const double* par, bool& ok) const {
    double sse = 0.0;
    ok = true;
    for (size_t j = 0; j < y.size(); ++j) {
        if (!Valid(y[j])) continue;
        double v = 0;
        if (!ModelDerivatives(par, first + timeStep_ * static_cast<double>(j), v, nullptr)) {
            ok = false;
            return 0.0;
        }
        sse += (y[j] - v) * (y[j] - v);
    }
    return sse;
}

// Adds a candidate only if its error sum is finite over the whole stretch, so the refinement
// begins at a point where the curve exists. The sum is kept for ranking; extra marks a start to be
// tried after the ordinary ones.
void CTrendEstimator::OfferStart(const std::vector<double>& y, int first, const double* candidate,
                                 std::vector<Start>& starts, bool extra) const {
    bool ok = true;
    const double sse = ErrorSum(y, first, candidate, ok);
    if (!ok || !std::isfinite(sse)) return;
    Start s{{0, 0, 0}, sse, extra};
    std::copy(candidate, candidate + p, s.par);
    starts.push_back(s);
}

bool CTrendEstimator::RefineFromStarts(const std::vector<double>& y, int first, std::vector<Start> starts) {
    // Ordinary starts come before extra ones whatever their error sums, and within each group the
    // smaller sum leads. The sort is stable, so equal sums keep the order in which they were
    // offered.
    std::stable_sort(starts.begin(), starts.end(),
                     [](const Start& a, const Start& b) { return a.extra != b.extra ? !a.extra : a.sse < b.sse; });
    // The best linearised start can sit in a curved valley the refinement crawls along (the power
    // trend of airmiles from C = 3); a start the error sum ranks lower often reaches the minimum.
    // On a long stretch a further start is refined first on every k-th value, so that a refusal
    // costs little more than the first refinement; a minimum found there is refined on them all.
    const size_t k = (y.size() + kThinnedValues - 1) / kThinnedValues;
    // k is the length divided by the limit, rounded up: 120000 values give k = 3 and a thinned
    // series of 40000, while up to 50000 values give k = 1 and no thinning.
    std::vector<double> thinned;
    if (k > 1)
        for (size_t j = 0; j < y.size(); j += k) thinned.push_back(y[j]);
    // Remembers whether some attempt stopped while still improving, because stillMoving_ is
    // cleared for each new one. EstimateTrend uses it to tell a fit that did not converge from one
    // that failed.
    bool moving = false;
    for (size_t i = 0; i < std::min(starts.size(), kMostStarts); ++i) {
        stillMoving_ = false;
        if (i > 0 && k > 1) {
            // Neighbours in the thinned series are k time units apart, so the curve must be
            // evaluated at that spacing. The step must return to 1 before the full series is used
            // again.
            timeStep_ = static_cast<double>(k);
            const bool found = GaussNewton(thinned, first, starts[i].par, inverse_) && !stillMoving_;
            timeStep_ = 1;
            moving = moving || stillMoving_;
            if (!found) continue;
            // GaussNewton leaves its result in params; it becomes the start for the full series.
            // The list was passed by value, so the caller's starts stay as they were.
            std::copy(params, params + p, starts[i].par);
            stillMoving_ = false;
        }
        if (GaussNewton(y, first, starts[i].par, inverse_) && !stillMoving_) return true;
        moving = moving || stillMoving_;
    }
    stillMoving_ = moving;
    return false;
}

bool CTrendEstimator::DirectFit(const std::vector<double>& y, int first, int degree, std::vector<double>& inverse) {
    // Powers t^degree .. t^0; sums over the valid values only.
    const int q = degree + 1;
    // a collects the normal matrix and rhs the products with y. Powers run downwards, so the
    // solution comes out in the order A, B, C of the model text, the constant last.
    std::vector<double> a(static_cast<size_t>(q * q), 0.0), rhs(static_cast<size_t>(q), 0.0), x(static_cast<size_t>(q));
    for (size_t j = 0; j < y.size(); ++j) {
        if (!Valid(y[j])) continue;
        const double t = first + static_cast<double>(j);
        for (int k = 0; k < q; ++k) x[static_cast<size_t>(k)] = std::pow(t, degree - k);
        for (int k = 0; k < q; ++k) {
            rhs[static_cast<size_t>(k)] += x[static_cast<size_t>(k)] * y[j];
            for (int l = 0; l < q; ++l) a[static_cast<size_t>(k * q + l)] += x[static_cast<size_t>(k)] * x[static_cast<size_t>(l)];
        }
    }
    // Too few distinct valid times can leave a pivot of zero, and then there is no unique
    // solution.
    if (!InvertSymmetric(a, q)) return false;
    for (int k = 0; k < q; ++k) {
        params[k] = 0;
        for (int l = 0; l < q; ++l) params[k] += a[static_cast<size_t>(k * q + l)] * rhs[static_cast<size_t>(l)];
    }
    inverse = a;
    return true;
}

namespace {

// The Marquardt step: the least-squares solution of [R; sqrt(lambda) D] delta = [Q'r; 0], D the
// column norms of R (lambda 0: R delta = Q'r, the Gauss-Newton step).
bool MarquardtStep(const std::vector<double>& r, const std::vector<double>& qtr, int p, double lambda,
                   std::vector<double>& delta) {
    // Without damping the triangular system is solved directly, and a singular R makes the step
    // fail.
    if (lambda <= 0) return SolveUpper(r, p, qtr.data(), delta.data());
    const size_t pp = static_cast<size_t>(p), rows = 2 * pp;
    // The stacked matrix is stored by columns for HouseholderQr, while r is stored by rows:
    // element (i, k) moves from i * pp + k to k * rows + i. The lower half of b stays zero.
    std::vector<double> a(rows * pp, 0.0), b(rows, 0.0), r2;
    for (size_t k = 0; k < pp; ++k) {
        double norm = 0;
        for (size_t i = 0; i <= k; ++i) {
            a[k * rows + i] = r[i * pp + k];
            norm += r[i * pp + k] * r[i * pp + k];
        }
        // norm is the squared column length, so this entry is sqrt(lambda) times the length.
        // Scaling by column keeps the damping independent of the units: a derivative by slope
        // grows with t, one by a constant does not.
        a[k * rows + pp + k] = std::sqrt(lambda * norm);
        b[k] = qtr[k];
    }
    return HouseholderQr(a, static_cast<int>(rows), p, b, r2) && SolveUpper(r2, p, b.data(), delta.data());
}

constexpr double kRelativeOffset = 1e-6;  // nls's convergence criterion, ten times finer
// Largest relative offset at which a fit that no step can lower still passes as a minimum reached
// to rounding.
constexpr double kStalledOffset = 1e-3;
constexpr double kFirstLambda = 1e-4;
constexpr double kLargestLambda = 1e16;
constexpr double kSmallestFactor = 1.0 / 1024;

}  // namespace

// Minimises the error sum from start and writes the coefficients to params. True alone is not
// convergence: stillMoving_ must be false as well, since a run stopped at the limit also stores
// what it reached.
bool CTrendEstimator::GaussNewton(const std::vector<double>& y, int first, double* start, std::vector<double>& inverse) {
    const size_t pp = static_cast<size_t>(p);
    size_t rows = 0;
    for (double v : y)
        if (Valid(v)) ++rows;
    // Fewer valid values than coefficients cannot determine the curve.
    if (rows < pp) return false;
    // The Jacobian is stored by columns of length rows, with the missing values squeezed out. grad
    // has room for three derivatives whatever p is, which covers the largest model.
    std::vector<double> par(start, start + p), trial(pp), jacobian(rows * pp), residual(rows), qtr(pp), delta(pp), grad(3), r;
    // The Jacobian and residuals at the parameters, factorised: r holds R, qtr Q'r.
    const auto factorise = [&](const std::vector<double>& at) {
        size_t row = 0;
        for (size_t j = 0; j < y.size(); ++j) {
            if (!Valid(y[j])) continue;
            double v = 0;
            if (!ModelDerivatives(at.data(), first + timeStep_ * static_cast<double>(j), v, grad.data())) return false;
            residual[row] = y[j] - v;
            for (size_t k = 0; k < pp; ++k) jacobian[k * rows + row] = grad[k];
            ++row;
        }
        if (!HouseholderQr(jacobian, static_cast<int>(rows), p, residual, r)) return false;
        // HouseholderQr has turned the residuals into Q'r in place. The first p elements are the
        // part of the errors that lies along the derivatives, which is what the step and the
        // convergence test need.
        std::copy_n(residual.begin(), pp, qtr.begin());
        return true;
    };
    bool ok = true;
    double sse = ErrorSum(y, first, par.data(), ok);
    if (!ok) return false;
    // The fit has converged when the part of the errors the Gauss-Newton step could still remove
    // is a tiny share of what is left (nls's relative offset). A fit that no step lowers with
    // that share still large, or still improving at the iteration limit, has no minimum there.
    double factor = 0.5;
    bool stalled = false;
    for (int iteration = 0;; ++iteration) {
        // Every start may take both refinements to the limit: that is the whole of the work.
        if (!host_->KeepGoing(iterationsDone_++, static_cast<long long>(kMostStarts) * 2 * (maxIter + 1))) return false;
        if (!factorise(par)) return false;
        double projected = 0;
        for (double q : qtr) projected += q * q;
        const double rest = sse - projected;
        // With an error sum of 10 and a projected part of 1e-12, the offset is sqrt(1e-13), about
        // 3.2e-7, which is below 1e-6 and counts as converged.
        const double offset = rest > 0 ? std::sqrt(projected / rest) : 0.0;
        if (sse <= 0 || offset < kRelativeOffset) break;
        // A stalled fit comes round once more so that its offset can be judged: above 1e-3 it is
        // reported as still moving, below that it is accepted by the next test.
        if (iteration >= maxIter || (stalled && offset > kStalledOffset)) {
            stillMoving_ = true;
            break;
        }
        if (stalled) break;  // no shorter step lowers the errors: a minimum to rounding
        // The Gauss-Newton step at the factor that last worked, doubled, halved while it
        // raises the errors (as nls); failing that, Marquardt steps ever more damped.
        bool improved = false;
        // Tries the share of the current delta and accepts it only if the error sum falls. par and
        // sse change together, so they always describe the same point. The negated comparison also
        // rejects a sum that is not a number.
        const auto tryStep = [&](double share) {
            for (size_t k = 0; k < pp; ++k) trial[k] = par[k] + share * delta[k];
            bool trialOk = true;
            const double trialSse = ErrorSum(y, first, trial.data(), trialOk);
            if (!trialOk || !(trialSse < sse)) return false;
            sse = trialSse;
            par = trial;
            return improved = true;
        };
        // The first round begins with the full step, since 2 * 0.5 = 1. If 1/4 was the factor that
        // worked, the next round begins at 1/2, which saves trials that would probably fail again.
        if (MarquardtStep(r, qtr, p, 0.0, delta))
            for (factor = std::min(1.0, 2 * factor); factor >= kSmallestFactor; factor /= 2)
                if (tryStep(factor)) break;
        // After a round without a usable plain step, the next one starts at only twice the
        // smallest factor and so turns to the damped steps quickly.
        if (!improved) factor = kSmallestFactor;
        // More damping shortens the step and turns it towards steepest descent, where a small
        // enough step lowers the errors unless the point is a minimum to rounding.
        for (double lambda = kFirstLambda; !improved && lambda <= kLargestLambda; lambda *= 10)
            if (MarquardtStep(r, qtr, p, lambda, delta)) tryStep(1.0);
        if (!improved) stalled = true;
    }
    std::copy(par.begin(), par.end(), params);
    residVar = rows > pp ? sse / (static_cast<double>(rows) - p) : 0.0;
    // The inverse normal matrix at the solution, undamped.
    return factorise(par) && InverseOfNormal(r, p, inverse);
}

// Chooses the method for the model and relies on first being at least 1, as EstimateTrend has
// checked, because some starts take the logarithm of the time.
bool CTrendEstimator::FitModel(const std::vector<double>& y, int first) {
    const std::vector<double> t = Times(first, y.size());
    double start[3] = {};
    switch (model) {
    case 0: return DirectFit(y, first, 1, inverse_);
    case 2: return DirectFit(y, first, 2, inverse_);
    // Taking logarithms gives ln y = A * t + B, a straight line. That fit weighs the errors of ln
    // y rather than of y, so it serves only as a start for the refinement.
    case 1: {
        std::vector<double> ly(y.size(), kNoValue);
        for (size_t j = 0; j < y.size(); ++j)
            if (Valid(y[j]) && y[j] > 0) ly[j] = std::log(y[j]);
        if (!LinearFit(ly, t, start[0], start[1])) return false;
        std::vector<Start> starts;
        OfferStart(y, first, start, starts);
        return RefineFromStarts(y, first, starts);
    }
    case 3: {
        std::vector<Start> starts;
        // Once B is fixed the curve is linear in A and C, so each trial B gives its own best pair
        // by a straight-line fit on ln(t + B). B = 0 is allowed because the times begin at 1 or
        // later.
        for (double b : {0.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0}) {
            std::vector<double> x(y.size());
            for (size_t j = 0; j < y.size(); ++j) x[j] = std::log(t[j] + b);
            double a = 0, c = 0;
            if (!LinearFit(y, x, a, c)) continue;
            const double candidate[3] = {a, b, c};
            OfferStart(y, first, candidate, starts);
        }
        return RefineFromStarts(y, first, starts);
    }
    case 4: {
        // The ceiling at 1.25 times the largest value, then higher ones for a stretch that
        // shows only the lower part of the curve.
        std::vector<Start> starts;
        for (double ceiling : {1.25, 1.5, 2.0, 4.0}) {
            const double a = ceiling * maxValue;
            std::vector<double> z(y.size(), kNoValue);
            // From y = A / (1 + exp(B - C * t)) follows ln(A / y - 1) = B - C * t, so the
            // intercept is B and the slope is -C. With a largest value of 80 the first ceiling is
            // 100, and y = 20 becomes ln 4 = 1.386.
            for (size_t j = 0; j < y.size(); ++j)
                if (Valid(y[j]) && y[j] > 0 && a / y[j] - 1.0 > 0) z[j] = std::log(a / y[j] - 1.0);
            double slope = 0, intercept = 0;
            if (!LinearFit(z, t, slope, intercept)) {
                // Without a line at the first ceiling the fit is given up; at a higher ceiling
                // only that start is left out.
                if (ceiling == 1.25) return false;
                continue;
            }
            const double candidate[3] = {a, intercept, -slope};
            OfferStart(y, first, candidate, starts, ceiling != 1.25);
        }
        return RefineFromStarts(y, first, starts);
    }
    // With B = 0 the curve is a straight line in logarithms, ln y = ln A + C * ln t. This gives
    // the first start, and the sign of its slope decides which exponents are tried below.
    case 5: {
        std::vector<double> ly(y.size(), kNoValue), lt(y.size());
        for (size_t j = 0; j < y.size(); ++j) {
            lt[j] = std::log(t[j]);
            if (Valid(y[j]) && y[j] > 0) ly[j] = std::log(y[j]);
        }
        double slope = 0, intercept = 0;
        if (!LinearFit(ly, lt, slope, intercept)) return false;
        start[0] = std::exp(intercept), start[1] = 0, start[2] = slope;
        std::vector<Start> starts;
        OfferStart(y, first, start, starts);
        const std::vector<double> negative = {-1, -0.8, -0.5, -0.3}, positive = {0.3, 0.5, 0.8, 1, 1.5, 2, 3};
        for (double c : slope < 0 ? negative : positive) {
            std::vector<double> z(y.size(), kNoValue);
            bool fits = true;
            for (size_t j = 0; j < y.size() && fits; ++j) {
                if (!Valid(y[j])) continue;
                // For a fixed C, y^(1/C) = A^(1/C) * (t + B) is a straight line in t. If y = 2 *
                // (t + 3)^2 and c = 2, the slope is 1.414 and the intercept 4.243, which lead back
                // to A = 1.414^2 = 2 and B = 4.243 / 1.414 = 3. Small exponents raise y to high
                // powers, hence the bound.
                z[j] = std::pow(y[j], 1.0 / c);
                fits = std::fabs(z[j]) <= 1e38;
            }
            double a = 0, b = 0;
            if (!fits || !LinearFit(z, t, a, b) || a <= 0) continue;
            const double candidate[3] = {std::pow(a, c), b / a, c};
            // t + B is smallest at the first time, so a positive value there keeps the power
            // defined over the whole stretch.
            if (first + candidate[1] > 0) OfferStart(y, first, candidate, starts);
        }
        return RefineFromStarts(y, first, starts);
    }
    default: return false;
    }
}

// Runs the whole estimate. Returns 0 on success, 1 for an unusable request or curve, 3 when the
// stretch has no valid value, 4 when it is practically constant, 5 when the host declines the
// added constant, and kNotConverged when the coefficients were still moving.
int CTrendEstimator::EstimateTrend() {
    CTrendParams& rec = *record_;
    const int first = rec.initial, last = rec.final;
    if (!allocated_ || model < 0 || model > 5 || !rec.preparedSeries) return 1;
    // A stretch outside the series, or shorter than the curve's parameters; as many points as
    // parameters are an exact fit.
    if (first < 1 || last > n || last - first + 1 < p) return 1;
    // Array index k is time k + 1: initial and final count from 1, which is why the stretch is
    // read from first - 1.
    for (int k = 0; k < n; ++k) values[static_cast<size_t>(k)] = static_cast<float>(rec.preparedSeries->GetValue(k));
    const int m = last - first + 1;
    stretchLength = m;
    std::vector<double> y(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) y[static_cast<size_t>(j)] = values[static_cast<size_t>(first - 1 + j)];

    double sum = 0, squares = 0;
    int count = 0;
    for (double v : y)
        if (Valid(v)) sum += v, squares += v * v, ++count;
    if (count == 0) return 3;
    const double mean = sum / count;
    const double variance = std::max(squares / count - mean * mean, 0.0);
    // The spread is judged against the mean: around a mean of 100, a standard deviation below 1e-5
    // counts as constant. For a mean of practically zero an absolute limit takes over.
    if (std::fabs(mean) > 1e-30 ? std::sqrt(variance) < 1e-7 * std::fabs(mean) : std::sqrt(variance) < 1e-30) return 4;

    maxValue = -3e38f, minValue = 3e38f;
    for (double v : y)
        if (Valid(v)) maxValue = std::max(maxValue, static_cast<float>(v)), minValue = std::min(minValue, static_cast<float>(v));
    double shift = 0.0;
    // These three models start from logarithms or powers of y, which need positive values.
    if ((model == 1 || model == 4 || model == 5) && minValue <= 0) {
        char smallest[64];
        std::snprintf(smallest, sizeof smallest, "%g", static_cast<double>(minValue));
        const std::string text = std::string("The specified trend estimation is impossible directly because\n") +
                                 "there are non-positive values in the time series\n" +
                                 "Use Paired Arithmetic to add a positive constant to the series\n" +
                                 "Or system can do it itself (OK button)\n" + "The most non-positive value is :" + smallest;
        if (!host_->AskOkCancel(text)) return 5;
        double steps = 0, previous = 0;
        int pairs = 0;
        bool have = false;
        for (double v : y) {
            if (!Valid(v)) continue;
            if (have) steps += std::fabs(v - previous), ++pairs;
            previous = v, have = true;
        }
        const double d = pairs > 0 ? steps / pairs : 0.0;
        // Lifts the smallest value to just above zero, by 0.00001 of the mean absolute change
        // between successive valid values. For -3, 1, 5 that change is 4, the shift 3.00004 and
        // the new smallest value 0.00004.
        shift = 0.00001 * d - minValue;
        for (double& v : y)
            if (Valid(v)) v += shift;
        maxValue += static_cast<float>(shift);
        minValue += static_cast<float>(shift);
        rec.constantAdded = 1;
        rec.addedConstant = shift;
    }

    stillMoving_ = false;
    // Coefficients still moving at the limit are no least-squares answer (the log trend of a
    // series that the criterion takes ever closer to a straight line as B grows).
    if (!FitModel(y, first)) return stillMoving_ ? kNotConverged : 1;

    const size_t pp = static_cast<size_t>(p);
    double g[3], ssr = 0, residSum = 0, residSquares = 0;
    int valid = 0;
    for (int j = 0; j < m; ++j) {
        double v = 0;
        // The curve is also evaluated where the series has a gap, times that the fit itself
        // skipped, so this can fail even after a successful fit.
        if (!ModelDerivatives(params, first + j, v, g)) return 1;
        fitted[static_cast<size_t>(j)] = static_cast<float>(v);
        if (!Valid(y[static_cast<size_t>(j)])) {
            residuals[static_cast<size_t>(j)] = static_cast<float>(kNoValue);
            continue;
        }
        const double r = y[static_cast<size_t>(j)] - v;
        residuals[static_cast<size_t>(j)] = static_cast<float>(r);
        ssr += r * r, residSum += r, residSquares += r * r, ++valid;
    }
    // An exact fit has no degrees of freedom left: no spread, so zero standard errors and no
    // probabilities.
    residVar = m > p ? ssr / (m - p) : 0.0;
    // Covariance of the coefficients. The forecasts and standard errors below need it in this
    // form, before it is rescaled to correlations.
    for (size_t k = 0; k < pp * pp; ++k) cov[k] = residVar * inverse_[k];

    // Forecasts begin after the end of the whole series, not after the fitted stretch: with n =
    // 100 the first one is at time 101 even if the stretch ended at 80.
    for (int i = 0; i < h; ++i) {
        double v = 0;
        if (!ModelDerivatives(params, n + 1.0 + i, v, g)) return 1;
        double var = 0;
        // The variance of the curve at this time is g' * cov * g, with g the derivatives there. It
        // carries the uncertainty of the coefficients to the forecast.
        for (size_t k = 0; k < pp; ++k)
            for (size_t l = 0; l < pp; ++l) var += g[k] * cov[k * pp + l] * g[l];
        forecastVar[static_cast<size_t>(i)] = var;
        // Rounding can make a variance that should be zero slightly negative; the clamp keeps the
        // square root defined.
        const double bound = kBoundFactor * std::sqrt(std::max(var, 0.0));
        forecast[static_cast<size_t>(i)] = static_cast<float>(v);
        upper[static_cast<size_t>(i)] = static_cast<float>(v + bound);
        lower[static_cast<size_t>(i)] = static_cast<float>(v - bound);
    }
    for (size_t k = 0; k < pp; ++k) {
        stdErrors[k] = std::sqrt(std::max(cov[k * pp + k], 0.0));
        tValues[k] = stdErrors[k] < kTiny ? 0.0f : static_cast<float>(params[k] / stdErrors[k]);
    }
    // The diagonal is copied first because the loop below overwrites cov, including the variances
    // that later elements still need. From there on cov holds correlations, with exact ones on the
    // diagonal.
    std::vector<double> diagonal(pp);
    for (size_t k = 0; k < pp; ++k) diagonal[k] = cov[k * pp + k];
    for (size_t k = 0; k < pp; ++k)
        for (size_t l = 0; l < pp; ++l) {
            const double root = std::sqrt(std::fabs(diagonal[k] * diagonal[l]));
            cov[k * pp + l] = k == l ? 1.0 : (root < kTiny ? 0.0 : cov[k * pp + l] / root);
        }
    df = m - p;
    for (size_t k = 0; k < pp; ++k) {
        // The value stays marked as missing for models 4 and 5 and when no degrees of freedom are
        // left.
        pValues[k] = static_cast<float>(kNoValue);
        if (model <= 3 && df > 0) {
            int32_t code = 0;
            float probability = 1.0f;
            MDTD(tValues[k], df, &probability, &code);
            pValues[k] = probability;
        }
    }
    meanResid = valid > 0 ? residSum / valid : 0.0;
    const double residVariance = valid > 0 ? residSquares / valid - meanResid * meanResid : 0.0;
    // Share of the variance that the curve explains. A curve can fit worse than the plain mean,
    // which would give a negative share, so it is held at 0. The added constant does not matter
    // here, as it leaves a variance unchanged.
    r2 = variance > kTiny ? std::max(0.0, 1.0 - residVariance / variance) : 1.0;
    adjR2 = m - p - 1 > 0 ? std::max(0.0, 1.0 - (1.0 - r2) * (m - 1) / (m - p - 1)) : 0.0;
    largestResid = 0, largestResidTime = first;
    for (int j = 0; j < m; ++j) {
        const float r = residuals[static_cast<size_t>(j)];
        // Compares magnitudes but keeps the sign. Missing values are skipped, and of equal
        // magnitudes the earliest stays.
        if (Valid(r) && std::fabs(r) > std::fabs(largestResid)) largestResid = r, largestResidTime = first + j;
    }

    // The coefficients reach the record only here, after the last step that can fail.
    for (size_t k = 0; k < pp; ++k) rec.coefficients[k] = params[k];
    rec.paramCount = p;
    // The residuals need no correction, as the shift cancels in y - v. The coefficients still
    // belong to the lifted series: the curve they give must be lowered by addedConstant to match
    // the original values.
    if (shift != 0.0) {
        // The shift was the engine's own doing: none of what it reports keeps it.
        for (int j = 0; j < m; ++j) fitted[static_cast<size_t>(j)] -= static_cast<float>(shift);
        for (int i = 0; i < h; ++i) {
            forecast[static_cast<size_t>(i)] -= static_cast<float>(shift);
            upper[static_cast<size_t>(i)] -= static_cast<float>(shift);
            lower[static_cast<size_t>(i)] -= static_cast<float>(shift);
        }
    }
    return 0;
}

// Replaces each series, in place, by its deviations from its own fitted line over up to m values.
// Here first is an index from 0, unlike the initial time of the estimator.
void DetrendSeries(korva::gui::CSeries* const* series, int count, int m, int first) {
    for (int s = 0; s < count; ++s) {
        korva::gui::CSeries& x = *series[s];
        const int len = std::min(m, x.length - first);
        // A series that ends early is handled over what it has; with fewer than two values there
        // is no line, and it stays unchanged.
        if (len < 2) continue;
        std::vector<double> v(static_cast<size_t>(len));
        for (int j = 0; j < len; ++j) v[static_cast<size_t>(j)] = x.GetValue(first + j);
        double slope = 0, intercept = 0;
        if (!LinearFit(v, Times(1, static_cast<size_t>(len)), slope, intercept)) continue;
        // The line was fitted on times 1 to len, so index j belongs to time j + 1. Missing values
        // stay as they are.
        for (int j = 0; j < len; ++j)
            if (Valid(v[static_cast<size_t>(j)]))
                x.values[static_cast<size_t>(first + j)] = static_cast<float>(v[static_cast<size_t>(j)] - slope * (j + 1) - intercept);
    }
}

// Probability from MDTD for the t value of the slope on times 1 to m. The values must have no
// gaps, since the sums of the times here count all m of them.
double SlopeTest(const double* values, int m) {
    // Two values lie exactly on a line and leave m - 2 = 0 degrees of freedom, so nothing can be
    // tested and 1 is returned.
    if (m < 3) return 1.0;
    const std::vector<double> v(values, values + m), t = Times(1, static_cast<size_t>(m));
    std::vector<double> a = {0, 0, 0, 0};
    for (int j = 0; j < m; ++j) a[0] += t[static_cast<size_t>(j)] * t[static_cast<size_t>(j)], a[1] += t[static_cast<size_t>(j)];
    a[2] = a[1], a[3] = m;
    double slope = 0, intercept = 0;
    if (!LinearFit(v, t, slope, intercept) || !InvertSymmetric(a, 2)) return 1.0;
    double sse = 0;
    for (int j = 0; j < m; ++j) {
        const double r = v[static_cast<size_t>(j)] - slope * t[static_cast<size_t>(j)] - intercept;
        sse += r * r;
    }
    // Standard error of the slope: the residual variance on m - 2 degrees of freedom times the
    // first element of the inverse normal matrix. LinearFit keeps its own inverse to itself, which
    // is why the matrix is built again above.
    const double root = std::sqrt(sse / (m - 2) * a[0]);
    const double tValue = root < kTiny ? 0.0 : slope / root;
    float probability = 1.0f;
    int32_t code = 0;
    MDTD(tValue, m - 2, &probability, &code);
    return probability;
}

}  // namespace korva::ksv
