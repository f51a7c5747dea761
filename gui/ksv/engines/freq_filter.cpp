/*
 * Filters a series by weighting its spectrum. The constructor takes out a line or the mean if the
 * series will be padded, transforms the values and keeps the spectrum in the first N values of
 * block_. Each filter method writes a weighted copy into the other 2N values and transforms it
 * back there, so one object can serve several filters in turn, but not two at the same time.
 * FilterSeries does it all in one call, with a padding derived from the width.
 */
#include "gui/ksv/engines/freq_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace korva::ksv {

namespace {

// The largest power of two that fits N, which is an int.
constexpr int64_t kLargestPaddedLength = int64_t{1} << 30;

// 1 at f = a and 1/e at a distance b on either side.
double Gauss(double f, double a, double b) {
    const double u = (f - a) / b;
    return std::exp(-u * u);
}

}  // namespace

CFreqFilter::CFreqFilter(int n_, const double* x, int pad, int wide) : n(n_) {
    if (n_ <= 0) return;
    const int64_t wanted = static_cast<int64_t>(n_) + std::llabs(static_cast<long long>(pad));
    int64_t padded = 2;
    while (padded < wanted && padded < kLargestPaddedLength) padded *= 2;
    if (padded < wanted) return;  // more than the largest padded length
    N = static_cast<int>(padded);
    half = N / 2;
    try {
        block_.assign(3 * static_cast<size_t>(N), 0.0);
        plan_ = std::make_unique<CMixedRadixFft>(half, 1, 1);
        if (wide) widePlan_ = std::make_unique<CMixedRadixFft>(N, 1, 1);
    } catch (const std::bad_alloc&) {
        block_ = {};
        plan_.reset();
        widePlan_.reset();
        return;
    }
    if (!plan_->valid || (widePlan_ && !widePlan_->valid)) {
        block_ = {};
        plan_.reset();
        widePlan_.reset();
        return;
    }
    valid = 1;
    double* r = block_.data();
    double* i = r + half;
    // A series that fills N exactly gets no padding; level and slope then stay 0 and the values
    // are transformed as they are.
    if (n_ < N) {
        if (pad < 0) {
            double sum = 0.0;
            for (int t = 0; t < n_; ++t) sum += x[t];
            level = sum / n_;
            slope = 0.0;
        } else {
            // Taking out this line brings both ends to zero, so the series meets the zero padding
            // without a jump: x[0] = 2 and x[4] = 10 give slope 2.
            level = x[0];
            slope = n_ > 1 ? (x[n_ - 1] - x[0]) / (n_ - 1) : 0.0;
        }
    }
    for (int t = 0; t < n_; ++t) {
        const double d = x[t] - level - t * slope;
        // Even values as real parts and odd ones as imaginary parts let a transform of length half
        // serve N real values: x[5] goes to i[2].
        if (t % 2 == 0)
            r[t / 2] = d;
        else
            i[t / 2] = d;
    }
    plan_->RealForward(r, i);
}

template <class Weight>
int CFreqFilter::Apply(Weight weight, double nyquistWeight, bool addLine, double* out) {
    if (!valid) return 0;
    const double* r = re();
    const double* i = im();
    double* outRe = block_.data() + N;
    double* outIm = block_.data() + 2 * static_cast<size_t>(N);
    for (int k = 0; k < half; ++k) {
        const double w = weight(static_cast<double>(k) / N);
        outRe[k] = w * r[k];
        outIm[k] = w * i[k];
    }
    // i[0] holds the Nyquist term, not an imaginary part at frequency 0, so the weight(0) given to
    // it in the loop must be replaced.
    outIm[0] = nyquistWeight * i[0];
    plan_->RealInverse(outRe, outIm);
    for (int t = 0; t < n; ++t) {
        const double d = t % 2 == 0 ? outRe[t / 2] : outIm[t / 2];
        out[t] = addLine ? d + level + t * slope : d;
    }
    return n;
}

int CFreqFilter::LowPass(double f0, double width, double* out) {
    return Apply([=](double f) { return f <= f0 ? 1.0 : Gauss(f, f0, width); }, Gauss(0.5, f0, width), true, out);
}

int CFreqFilter::HighPass(double f0, double width, double* out) {
    return Apply([=](double f) { return f >= f0 ? 1.0 : Gauss(f, f0, width); }, 1.0, false, out);
}

int CFreqFilter::BandPass(double f0, double width, double* out) {
    return Apply([=](double f) { return Gauss(f, f0, width); }, Gauss(0.5, f0, width), false, out);
}

int CFreqFilter::BandCut(double f0, double width, double* out) {
    return Apply([=](double f) { return 1.0 - Gauss(f, f0, width); }, 1.0 - Gauss(0.5, f0, width), true, out);
}

// F(i) = weight(i / N) X(i) for i = 1..half-1, nothing at 0 and above half, half the weighted
// Nyquist term at half; then the inverse complex transform of length N.
template <class Weight>
void CFreqFilter::WideSpectrum(Weight weight, double* fr, double* fi) {
    const double* r = re();
    const double* i = im();
    std::fill(fr, fr + N, 0.0);
    std::fill(fi, fi + N, 0.0);
    for (int k = 1; k < half; ++k) {
        const double w = weight(static_cast<double>(k) / N);
        fr[k] = w * r[k];
        fi[k] = w * i[k];
    }
    // The Nyquist term has no mirror image, so it is halved against the doubling in the callers'
    // scale.
    fr[half] = weight(0.5) * i[0] * 0.5;
    widePlan_->Transform(fr, fi, -1);
}

int CFreqFilter::AnalyticBandPass(double f0, double width, double* outRe, double* outIm) {
    if (!valid || !widePlan_) return 0;
    double* fr = block_.data() + N;
    double* fi = block_.data() + 2 * static_cast<size_t>(N);
    WideSpectrum([=](double f) { return Gauss(f, f0, width); }, fr, fi);
    for (int t = 0; t < n; ++t) {
        // The inverse transform is unscaled; 1 / half is 2 / N, which makes up for the empty upper
        // half of the spectrum.
        outRe[t] = fr[t] / half;
        outIm[t] = fi[t] / half;
    }
    return n;
}

int CFreqFilter::GaussPairBandPass(double f0, double width, double* outRe, double* outIm) {
    if (!valid || !widePlan_) return 0;
    const auto pair = [=](double f) { return Gauss(f, f0, width) + Gauss(f, -f0, width); };
    // Dividing by the largest weight in use makes the peak gain 1: near f0 = 0 the two Gaussians
    // overlap and add up to almost 2. The floor keeps the divisor above zero when both vanish.
    double largest = std::max(pair(0.5), 1e-30);
    for (int k = 1; k < half; ++k) largest = std::max(largest, pair(static_cast<double>(k) / N));
    double* fr = block_.data() + N;
    double* fi = block_.data() + 2 * static_cast<size_t>(N);
    WideSpectrum(pair, fr, fi);
    for (int t = 0; t < n; ++t) {
        outRe[t] = fr[t] / (half * largest);
        outIm[t] = fi[t] / (half * largest);
    }
    return n;
}

std::vector<double> FilterSeries(int detrend, int kind, const korva::gui::CSeries& series, double f0, double width,
                                 EngineHost& host) {
    const int n = series.length;
    if (n <= 0 || !(width > 0.0)) return {};
    const double padWanted = 0.8 / width;
    // Tested before the cast, which is undefined for values outside int: a width of 1e-12 asks for
    // a padding of 8e11.
    if (!(padWanted < static_cast<double>(std::numeric_limits<int>::max()))) return {};
    int pad = static_cast<int>(padWanted);
    // The sign carries the choice of detrending to the constructor: 80 takes out the line, -80 the
    // mean.
    pad = detrend ? pad : -pad;
    try {
        std::vector<double> values(static_cast<size_t>(n));
        for (int t = 0; t < n; ++t) values[static_cast<size_t>(t)] = series.GetValue(t);
        // An excessive length returns nothing without a report, so an invalid filter below can
        // only mean a failed allocation or plan.
        if (static_cast<int64_t>(n) + std::llabs(static_cast<long long>(pad)) > kLargestPaddedLength) return {};
        CFreqFilter filter(n, values.data(), pad, 0);
        if (!filter.valid) throw std::bad_alloc();
        std::vector<double> result(static_cast<size_t>(n), 0.0);
        switch (kind) {
        case 0: filter.LowPass(f0, width, result.data()); break;
        case 1: filter.HighPass(f0, width, result.data()); break;
        case 2: filter.BandPass(f0, width, result.data()); break;
        case 3: filter.BandCut(f0, width, result.data()); break;
        default: return {};
        }
        return result;
    } catch (const std::bad_alloc&) {
        host.ReportMemoryError();
        return {};
    }
}

}  // namespace korva::ksv
