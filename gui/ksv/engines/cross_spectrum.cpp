#include "gui/ksv/engines/cross_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <utility>

#include "gui/ksv/engines/any_length_dft.h"

namespace korva::ksv {

using korva::gui::CSeries;
using korva::gui::CommonValidSpan;
using korva::gui::IsValidValue;
using korva::gui::SeriesSpan;

namespace {

constexpr int kLargestShift = 1073741822;
constexpr double kFlatVariance = 1e-60;

struct Moments {
    double mean = 0.0;
    double variance = 0.0;
};

Moments MeanAndVariance(const CSeries& s, int start, int count) {
    double sum = 0.0, squares = 0.0;
    int valid = 0;
    for (int t = start; t < start + count; ++t) {
        const double v = s.GetValue(t);
        if (!IsValidValue(v)) continue;
        sum += v;
        squares += v * v;
        ++valid;
    }
    Moments m;
    if (valid == 0) return m;
    m.mean = sum / valid;
    m.variance = squares / valid - m.mean * m.mean;
    return m;
}

// The deviations from the mean of the n values from start, 0 where a value is missing, so that
// a product with a missing value adds nothing to a lagged sum.
std::vector<double> Deviations(const CSeries& s, int start, int n, double mean) {
    std::vector<double> d(static_cast<size_t>(std::max(n, 0)), 0.0);
    for (int t = 0; t < n; ++t) {
        const double v = s.GetValue(start + t);
        if (IsValidValue(v)) d[static_cast<size_t>(t)] = v - mean;
    }
    return d;
}

// Entry k - 1: the lagged products at lag k of the deviations over n, for k = 1..M.
std::vector<double> CovariancesOf(const std::vector<double>& d, int n, int maxLag) {
    std::vector<double> out(static_cast<size_t>(std::max(maxLag, 0)), 0.0);
    if (n <= 0) return out;
    const std::vector<double> sums = LaggedProductSums(d, d, maxLag);
    for (int k = 1; k <= maxLag; ++k) out[static_cast<size_t>(k - 1)] = sums[static_cast<size_t>(maxLag + k)] / n;
    return out;
}

// Sum over k = -M..M of terms[k + M] exp(i k omega(j)) at omega(j) = pi (j + 1) / H, j = 0..H-1:
// the terms folded onto one period of 2H and transformed once.
void LagWindowSums(const std::vector<double>& termsRe, const std::vector<double>& termsIm, int M, int H,
                   std::vector<double>& re, std::vector<double>& im) {
    const long long period = 2LL * H;
    re.assign(static_cast<size_t>(period), 0.0);
    im.assign(static_cast<size_t>(period), 0.0);
    for (int k = -M; k <= M; ++k) {
        const size_t at = static_cast<size_t>(((k % period) + period) % period);
        re[at] += termsRe[static_cast<size_t>(k + M)];
        im[at] += termsIm[static_cast<size_t>(k + M)];
    }
    AnyLengthTransform(re, im, +1);
}

}  // namespace

double ParzenWeight(double u) {
    u = std::fabs(u);
    if (u <= 0.5) return 1.0 - 6.0 * u * u * (1.0 - u);
    if (u <= 1.0) return 2.0 * (1.0 - u) * (1.0 - u) * (1.0 - u);
    return 0.0;
}

SeriesOverlap AlignSeriesPair(const CSeries& x, const CSeries& y, int shift) {
    SeriesOverlap o;
    if (shift > kLargestShift || shift < -kLargestShift) return o;
    const int nx = std::max(x.length, 0), ny = std::max(y.length, 0);
    if (shift >= 0) {
        o.xStart = 0;
        o.yStart = shift;
        o.count = std::min(nx, ny - shift);
    } else {
        o.xStart = -shift;
        o.yStart = 0;
        o.count = std::min(nx + shift, ny);
    }
    o.ok = o.count > 0;
    return o;
}

std::vector<double> AutoCovariances(const CSeries& v, int n, int maxLag, double mean) {
    return CovariancesOf(Deviations(v, 0, std::max(n, 0), mean), n, maxLag);
}

std::vector<double> AutoCorrelations(const CSeries& v, int n, int maxLag, double mean, double variance) {
    std::vector<double> out = AutoCovariances(v, n, maxLag, mean);
    for (double& c : out) c = variance < 1e-40 ? 0.0 : c / variance;
    return out;
}

std::vector<double> CrossSpectrum(const CSeries& x, const CSeries& y, int frequencies, int maxLag, EngineHost& host) {
    const SeriesSpan span = CommonValidSpan(x, y);
    if (span.count <= 3 || frequencies < 1 || maxLag < 0) return {};
    const int start = span.start, common = span.count;
    try {
        const int H = frequencies, M = maxLag;
        std::vector<double> result(3 * static_cast<size_t>(H));
        std::vector<double> cross(2 * static_cast<size_t>(M) + 1, 0.0);
        const Moments mx = MeanAndVariance(x, start, common), my = MeanAndVariance(y, start, common);
        if (mx.variance < kFlatVariance || my.variance < kFlatVariance) return {};
        // Gaps inside the span count as the series' mean there, so that power, phase and
        // coherency are all those of the two mean-filled series over the cases both measure.
        // Every lag's sum at once: the deviations' lagged products by transforms.
        // Five transforms make the work; the host hears of each and may stop it between them.
        constexpr int kSteps = 5;
        const std::vector<double> dx = Deviations(x, start, common, mx.mean), dy = Deviations(y, start, common, my.mean);
        if (!host.KeepGoing(0, kSteps)) return {};
        const std::vector<double> pairs = LaggedProductSums(dx, dy, M);
        for (int s = -M; s <= M; ++s) cross[static_cast<size_t>(s + M)] = pairs[static_cast<size_t>(s + M)] / common;
        if (!host.KeepGoing(1, kSteps)) return {};
        const std::vector<double> cxx = CovariancesOf(dx, common, M);
        if (!host.KeepGoing(2, kSteps)) return {};
        const std::vector<double> cyy = CovariancesOf(dy, common, M);
        if (!host.KeepGoing(3, kSteps)) return {};
        double sxx = 0.0, syy = 0.0;
        for (size_t t = 0; t < dx.size(); ++t) sxx += dx[t] * dx[t], syy += dy[t] * dy[t];
        const double vx = sxx / common, vy = syy / common;
        // C + iQ = sum over k of W(k) c(k) exp(i k omega); Px + iPy likewise from the two even
        // autocovariance sequences, whose transforms are real.
        std::vector<double> crossRe(2 * static_cast<size_t>(M) + 1), crossIm(crossRe.size(), 0.0);
        std::vector<double> autoRe(crossRe.size()), autoIm(crossRe.size());
        for (int k = -M; k <= M; ++k) {
            const size_t at = static_cast<size_t>(k + M);
            const double w = k == 0 ? 1.0 : ParzenWeight(static_cast<double>(k) / M);
            crossRe[at] = w * cross[at];
            const size_t lag = static_cast<size_t>(std::abs(k));
            autoRe[at] = k == 0 ? vx : w * cxx[lag - 1];
            autoIm[at] = k == 0 ? vy : w * cyy[lag - 1];
        }
        std::vector<double> cq, cqIm, pxy, pxyIm;
        LagWindowSums(crossRe, crossIm, M, H, cq, cqIm);
        if (!host.KeepGoing(4, kSteps)) return {};
        LagWindowSums(autoRe, autoIm, M, H, pxy, pxyIm);
        double largestCoherency = 0.0;
        for (int j = 0; j < H; ++j) {
            const size_t at = static_cast<size_t>(j + 1);
            const double c = cq[at], q = cqIm[at], px = pxy[at], py = pxyIm[at];
            const double a = std::sqrt(c * c + q * q);
            // The angle of (C, Q) itself: an arc cosine alone cannot tell -10 from -170 degrees.
            const double phase = a > 0.0 ? std::atan2(q, c) * 180.0 / std::numbers::pi : 90.0;
            const double coherency = px * py > 0.0 ? a / std::sqrt(px * py) : 0.0;
            result[static_cast<size_t>(j)] = 2.0 * a;
            result[static_cast<size_t>(H + j)] = phase;
            result[static_cast<size_t>(2 * H + j)] = coherency;
            largestCoherency = std::max(largestCoherency, coherency);
        }
        if (largestCoherency >= 1.0)
            for (int j = 0; j < H; ++j) result[static_cast<size_t>(2 * H + j)] /= largestCoherency;
        return result;
    } catch (const std::bad_alloc&) {
        host.ReportMemoryError();
        return {};
    }
}

}  // namespace korva::ksv
