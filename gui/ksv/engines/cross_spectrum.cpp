#include "gui/ksv/engines/cross_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>

namespace korva::ksv {

using korva::gui::CSeries;
using korva::gui::IsValidValue;

namespace {

constexpr int kLargestShift = 1073741822;
constexpr double kFlatVariance = 1e-60;

struct Moments {
    double mean = 0.0;
    double variance = 0.0;
};

Moments MeanAndVariance(const CSeries& s, int count) {
    double sum = 0.0, squares = 0.0;
    int valid = 0;
    for (int t = 0; t < count; ++t) {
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

std::vector<float> AutoCovariances(const CSeries& v, int n, int maxLag, double mean) {
    std::vector<float> out(static_cast<size_t>(std::max(maxLag, 0)), 0.0f);
    if (n <= 0) return out;
    for (int k = 1; k <= maxLag; ++k) {
        double sum = 0.0;
        for (int t = 0; t + k < n; ++t) {
            const double a = v.GetValue(t), b = v.GetValue(t + k);
            if (IsValidValue(a) && IsValidValue(b)) sum += (a - mean) * (b - mean);
        }
        out[static_cast<size_t>(k - 1)] = static_cast<float>(sum / n);
    }
    return out;
}

std::vector<float> AutoCorrelations(const CSeries& v, int n, int maxLag, double mean, double variance) {
    std::vector<float> out = AutoCovariances(v, n, maxLag, mean);
    for (float& c : out) c = variance < 1e-40 ? 0.0f : static_cast<float>(c / variance);
    return out;
}

std::vector<double> CrossSpectrum(const CSeries& x, const CSeries& y, int frequencies, int maxLag, EngineHost& host) {
    const SeriesOverlap overlap = AlignSeriesPair(x, y, 0);
    if (!overlap.ok || overlap.count <= 3 || frequencies < 1 || maxLag < 0) return {};
    const int common = std::min(x.length, y.length);
    try {
        const int H = frequencies, M = maxLag;
        std::vector<double> result(3 * static_cast<size_t>(H));
        std::vector<float> cross(2 * static_cast<size_t>(M) + 1, 0.0f);
        const Moments mx = MeanAndVariance(x, common), my = MeanAndVariance(y, common);
        if (mx.variance < kFlatVariance || my.variance < kFlatVariance) return {};
        for (int s = -M; s <= M; ++s) {
            const SeriesOverlap o = AlignSeriesPair(x, y, s);
            double sum = 0.0;
            for (int k = 0; o.ok && k < o.count; ++k) {
                const double a = x.GetValue(o.xStart + k), b = y.GetValue(o.yStart + k);
                if (IsValidValue(a) && IsValidValue(b)) sum += (a - mx.mean) * (b - my.mean);
            }
            cross[static_cast<size_t>(s + M)] = static_cast<float>(sum / common);
        }
        const std::vector<float> cxx = AutoCovariances(x, x.length, M, mx.mean);
        const std::vector<float> cyy = AutoCovariances(y, y.length, M, my.mean);
        double largestCoherency = 0.0;
        for (int j = 0; j < H; ++j) {
            const double omega = std::numbers::pi * (j + 1) / H;
            double c = cross[static_cast<size_t>(M)], q = 0.0, px = mx.variance, py = my.variance;
            for (int k = 1; k <= M; ++k) {
                const double w = ParzenWeight(static_cast<double>(k) / M);
                const double plus = cross[static_cast<size_t>(M + k)], minus = cross[static_cast<size_t>(M - k)];
                c += w * (plus + minus) * std::cos(k * omega);
                q += w * (plus - minus) * std::sin(k * omega);
                px += 2.0 * w * cxx[static_cast<size_t>(k - 1)] * std::cos(k * omega);
                py += 2.0 * w * cyy[static_cast<size_t>(k - 1)] * std::cos(k * omega);
            }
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
