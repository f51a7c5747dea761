/*
 * Estimates the spectrum of a series in two independent ways, both reporting 0 on success and a
 * nonzero code otherwise. FourierSpectrum optionally windows the data, transforms it through
 * TransformData, and derives from the same ordinates the power and a test of the cumulative
 * periodogram against white noise. MentSpectrum fits an autoregression with BurgCoefficients and
 * evaluates its spectrum, scaled to a fixed maximum. Working arrays belong to the call, and
 * results are moved to the caller only at the end, so a failed or cancelled run leaves no partial
 * spectrum.
 */
#include "gui/ksv/engines/spectra.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "gui/ksv/engines/any_length_dft.h"
#include "gui/ksv/engines/mixed_radix_fft.h"

namespace korva::ksv {

namespace {

// Keeps denominators above zero: vanished prediction errors then give a reflection coefficient of
// 0 / 1e-40 = 0 instead of NaN.
constexpr double kGuard = 1e-40;
constexpr double kWindowLengthFactor = 0.7246376811594204;  // 1 / 1.38
constexpr double kMentTop = 0.99999999999;

// Transform of y into re/im, cut to nf entries: the two-for-one real transform for even n. A
// length with a large prime factor goes through the chirp, which the plan would take the
// square of that factor per point for.
bool TransformData(const std::vector<double>& y, double* re, double* im) {
    const int n = static_cast<int>(y.size());
    // For even n the plan runs at n / 2, so that is the length whose factors matter.
    if (!HasOnlySmallFactors(n % 2 == 0 ? n / 2 : n)) {
        std::vector<double> xr(y), xi(y.size(), 0.0);
        AnyLengthTransform(xr, xi, +1);
        for (int k = 0; k <= n / 2; ++k) {
            re[k] = xr[static_cast<size_t>(k)];
            im[k] = xi[static_cast<size_t>(k)];
        }
        return true;
    }
    if (n % 2 == 0) {
        const int half = n / 2;
        CMixedRadixFft plan(half, 1, 1);
        if (!plan.valid) return false;
        // Even-numbered values go to the real part and odd-numbered ones to the imaginary part, so
        // n real values need a complex transform of only n / 2 points.
        for (int j = 0; j < half; ++j) {
            re[j] = y[static_cast<size_t>(2 * j)];
            im[j] = y[static_cast<size_t>(2 * j + 1)];
        }
        plan.RealForward(re, im);
        // RealForward leaves the real Nyquist ordinate in im[0], whose own value is zero. It moves
        // to its place at n / 2, hence callers need n / 2 + 1 entries.
        re[half] = im[0];
        im[0] = 0.0;
        im[half] = 0.0;
    } else {
        // The odd-length transform works in place on all n points, so re and im must hold n
        // entries although only the first half is read afterwards.
        CMixedRadixFft plan(n, 1, 1);
        if (!plan.valid) return false;
        for (int i = 0; i < n; ++i) {
            re[i] = y[static_cast<size_t>(i)];
            im[i] = 0.0;
        }
        plan.Transform(re, im, +1);
    }
    return true;
}

}  // namespace

int FourierSpectrum(int welch, const korva::gui::CSeries& series, FourierSpectrumResult& out, std::string& message) {
    out = FourierSpectrumResult();
    const int n = series.length;
    if (n < 2) {
        message = kFlatSeriesText;
        return 1;
    }
    const int nf = n / 2 + 1;
    try {
        // The transform fills every entry it is read at: no need to clear the arrays.
        std::unique_ptr<double[]> reBlock(new double[static_cast<size_t>(n) + 1]);
        std::unique_ptr<double[]> imBlock(new double[static_cast<size_t>(n) + 1]);
        double* re = reBlock.get();
        double* im = imBlock.get();
        std::vector<double> w(welch ? static_cast<size_t>(n) : 0), y(static_cast<size_t>(n));
        double g = 0.0, sumW2 = 0.0;
        if (welch) {
            // Dividing by (n + 1) / 2 keeps the end weights above zero: n = 4 gives u = -0.6,
            // -0.2, 0.2, 0.6 and weights 0.64, 0.96, 0.96, 0.64.
            const double centre = (n - 1) / 2.0, halfWidth = (n + 1) / 2.0;
            double sumW = 0.0, sumWX = 0.0;
            for (int i = 0; i < n; ++i) {
                const double u = (i - centre) / halfWidth;
                w[static_cast<size_t>(i)] = 1.0 - u * u;
                sumW += w[static_cast<size_t>(i)];
                sumWX += w[static_cast<size_t>(i)] * series.GetValue(i);
            }
            // Subtracting the weighted mean makes the windowed values sum to zero, so the level
            // does not leak into the low frequencies. Without the window g stays 0 and the mean
            // shows up in power[0].
            g = sumWX / sumW;
        }
        const auto weight = [&](int i) { return welch ? w[static_cast<size_t>(i)] : 1.0; };
        for (int i = 0; i < n; ++i) sumW2 += weight(i) * weight(i);
        // With this scale the unwindowed power adds up to the mean square of the series: 1, 2, 3,
        // 4 gives 6.25 + 1 + 0.25 = 7.5.
        const double s = 1.0 / std::sqrt(n * sumW2);
        for (int i = 0; i < n; ++i) y[static_cast<size_t>(i)] = (series.GetValue(i) - g) * s * weight(i);
        // A plan that is not valid is reported through the same handler as a failed allocation.
        if (!TransformData(y, re, im)) throw std::bad_alloc();

        // Each frequency between 0 and the Nyquist frequency stands for itself and its mirror;
        // only an even length has a Nyquist ordinate, which stands alone.
        const int nyquist = n % 2 == 0 ? nf - 1 : -1;
        std::vector<double> power(static_cast<size_t>(nf)), deviation(static_cast<size_t>(nf), 0.0);
        for (int k = 0; k < nf; ++k) {
            const double q = re[k] * re[k] + im[k] * im[k];
            power[static_cast<size_t>(k)] = (k > 0 && k != nyquist) ? 2.0 * q : q;
        }
        // Cumulative periodogram against the straight line of white noise.
        std::vector<double> q(static_cast<size_t>(nf), 0.0);
        double total = 0.0;
        for (int k = 1; k < nf; ++k) {
            q[static_cast<size_t>(k)] = re[k] * re[k] + im[k] * im[k];
            // These ordinates are not doubled as in power, so the Nyquist one, having no mirror,
            // counts half. Frequency 0 is left out, so the mean has no influence on the test.
            if (k == nyquist) q[static_cast<size_t>(k)] *= 0.5;
            total += q[static_cast<size_t>(k)];
        }
        // Written as a negation so that NaN is rejected too; the division by total below relies on
        // it.
        if (!(total > 0.0) || !std::isfinite(total)) {
            message = kFlatSeriesText;
            return 1;
        }
        double d = 0.0, running = 0.0;
        // The last ordinate is skipped because both curves reach 1 there. For 1, 2, 3, 4 without
        // the window, q is 0.5 and 0.125, so the deviation at k = 1 is 0.8 - 0.5 = 0.3.
        for (int k = 1; k <= nf - 2; ++k) {
            running += q[static_cast<size_t>(k)];
            deviation[static_cast<size_t>(k)] = running / total - static_cast<double>(k) / (nf - 1);
            d = std::max(d, std::fabs(deviation[static_cast<size_t>(k)]));
        }
        const int effective = welch ? static_cast<int>(n * kWindowLengthFactor + 0.5) : n;
        // The approximation can exceed 1, hence the cap below: d = 0.3 with an effective length of
        // 4 gives 2 exp(-0.18), about 1.67. The halving is an integer division.
        const double probability = 2.0 * std::exp(-2.0 * d * d * (effective / 2 - 1));
        out.power = std::move(power);
        out.deviation = std::move(deviation);
        out.frequencyCount = nf;
        out.maxDeviation = d;
        out.probability = std::min(1.0, probability);
        out.effectiveLength = effective;
        return 0;
    } catch (const std::bad_alloc&) {
        out = FourierSpectrumResult();
        message = kSignalMemoryText;
        return 1;
    }
}

// Each order picks the c that minimises the summed squares of both error arrays. The caller
// supplies p entries for reflection, coefficients and previous, and at least n - 1 for forward and
// backward. False means the host stopped the run, with only the orders so far filled in.
bool BurgCoefficients(int n, const double* x, int p, double* reflection, double* coefficients, double* previous,
                      double* forward, double* backward, EngineHost* host) {
    double mean = 0.0;
    for (int j = 0; j < n; ++j) mean += x[j];
    if (n > 0) mean /= n;
    for (int j = 0; j + 1 < n; ++j) {
        forward[j] = x[j] - mean;
        backward[j] = x[j + 1] - mean;
    }
    int terms = n - 1;
    double num = 0.0, den = 0.0;
    for (int j = 0; j < terms; ++j) {
        num += forward[j] * backward[j];
        den += forward[j] * forward[j] + backward[j] * backward[j];
    }
    for (int k = 0; k < p; ++k) {
        // Since 2fb never exceeds f * f + b * b, c stays within -1 and 1 apart from rounding,
        // which keeps the factors 1 - r * r in MentSpectrum from going negative.
        const double c = 2.0 * num / (den + kGuard);
        coefficients[k] = c;
        reflection[k] = c;
        // Reads the lower order from both ends, so it needs the copy in previous. With previous[0]
        // = 0.5 and c = 0.4 the new coefficients are 0.3 and 0.4.
        for (int i = 0; i < k; ++i) coefficients[i] = previous[i] - c * previous[k - 1 - i];
        for (int i = 0; i <= k; ++i) previous[i] = coefficients[i];
        // One pass updates the errors and sums them for the next order (a pass over 500,000
        // values per order, 2000 orders).
        double nextNum = 0.0, nextDen = 0.0;
        // Ascending order makes the update in place possible: step j reads entries j and j + 1 and
        // overwrites only j.
        for (int j = 0; j + 1 < terms; ++j) {
            const double f = forward[j] - c * backward[j];
            const double b = backward[j + 1] - c * forward[j + 1];
            forward[j] = f;
            backward[j] = b;
            nextNum += f * b;
            nextDen += f * f + b * b;
        }
        num = nextNum, den = nextDen;
        // Each order loses one pair. Once none are left, num and den are 0, so from order n on the
        // reflection coefficients are 0 and the earlier coefficients stay unchanged.
        if (terms > 0) --terms;
        if (host && !host->KeepGoing(k + 1, p)) return false;
    }
    return true;
}

int MentSpectrum(int points, int order, const korva::gui::CSeries& series, std::vector<double>& spectrum,
                 std::string& message, EngineHost* host) {
    spectrum.clear();
    const int n = series.length;
    if (points < 1 || order < 1 || n < 2) {
        message = "The number of points and the order must be positive";
        return 1;
    }
    try {
        std::vector<double> result(static_cast<size_t>(points));
        std::vector<double> copy(static_cast<size_t>(n));
        const size_t p = static_cast<size_t>(order);
        std::vector<double> work(3 * p + 2 * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) copy[static_cast<size_t>(i)] = series.GetValue(i);
        double* a = work.data();
        double* r = a + p;
        double* previous = r + p;
        double* forward = previous + p;
        double* backward = forward + n;
        // Code 2 marks a run stopped by the host; message is left as it was.
        if (!BurgCoefficients(n, copy.data(), order, r, a, previous, forward, backward, host)) return 2;

        double mean = 0.0;
        for (double v : copy) mean += v;
        mean /= n;
        double p0 = 0.0;
        for (double v : copy) p0 += (v - mean) * (v - mean);
        // The constant divisors cancel when the result is scaled by its largest value; only the
        // guards see the absolute size.
        p0 /= static_cast<double>(n) * order;
        for (size_t j = 0; j < p; ++j) p0 *= 1.0 - r[j] * r[j];
        // A positive floor keeps largest above zero, so a series of zeros gives a level spectrum
        // rather than 0 / 0.
        p0 = std::max(p0, kGuard);

        // 1 - sum of a(l) exp(i (l + 1) omega) at omega = pi k / M for every k at once: the
        // polynomial's coefficients folded onto one period of 2M and transformed.
        const size_t period = 2 * static_cast<size_t>(points);
        std::vector<double> re(period, 0.0), im(period, 0.0);
        re[0] = 1.0;
        // Terms a whole period apart have equal exponentials at these frequencies, so adding them
        // is exact. With points = 2 the period is 4, and a[4] joins a[0] at index 1.
        for (size_t l = 0; l < p; ++l) re[(l + 1) % period] -= a[l];
        AnyLengthTransform(re, im, +1);
        double largest = 0.0;
        for (int k = 0; k < points; ++k) {
            const double sre = re[static_cast<size_t>(k)], sim = im[static_cast<size_t>(k)];
            result[static_cast<size_t>(k)] = p0 / (sre * sre + sim * sim + kGuard);
            largest = std::max(largest, result[static_cast<size_t>(k)]);
        }
        // Divide first, so that the largest value is the top exactly.
        for (double& v : result) v = v / largest * kMentTop;
        spectrum = std::move(result);
        return 0;
    } catch (const std::bad_alloc&) {
        message = kSignalMemoryText;
        return 1;
    }
}

}  // namespace korva::ksv
