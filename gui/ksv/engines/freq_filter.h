// Frequency-domain filters of one series: the series is detrended, padded with zeros to a power
// of two, transformed, weighted (1 in the pass band, a Gaussian fall-off outside it) and
// transformed back.
#pragma once

#include <memory>
#include <vector>

#include "gui/ksv/engines/engine_host.h"
#include "gui/ksv/engines/mixed_radix_fft.h"
#include "gui/shared/series.h"

namespace korva::ksv {

class CFreqFilter {
public:
    // pad >= 0 removes the line through the first and the last value, pad < 0 the mean; the
    // padded length is at least n + |pad|. valid stays 0 when it cannot be had.
    CFreqFilter(int n, const double* values, int pad, int wide);

    int valid = 0;
    int n = 0;
    int N = 0;
    int half = 0;
    double slope = 0.0;
    double level = 0.0;

    // Each writes n filtered values to out and returns n (0 when the filter is not valid).
    int LowPass(double f0, double width, double* out);
    int HighPass(double f0, double width, double* out);
    int BandPass(double f0, double width, double* out);
    // The complement of the band: weight 1 - G(f), the removed line added back.
    int BandCut(double f0, double width, double* out);
    // Complex outputs on the plan of the full padded length; 0 without that plan.
    int AnalyticBandPass(double f0, double width, double* outRe, double* outIm);
    int GaussPairBandPass(double f0, double width, double* outRe, double* outIm);

    // The packed spectrum of the detrended, padded series (half values each).
    const double* re() const { return block_.data(); }
    const double* im() const { return block_.data() + half; }

private:
    template <class Weight>
    int Apply(Weight weight, double nyquistWeight, bool addLine, double* out);
    template <class Weight>
    void WideSpectrum(Weight weight, double* fr, double* fi);

    std::vector<double> block_;  // re, im (half each), outRe, outIm (N each)
    std::unique_ptr<CMixedRadixFft> plan_;
    std::unique_ptr<CMixedRadixFft> widePlan_;
};

// kind 0 low frequencies, 1 high frequencies, 2 a band, 3 everything but a band. The n filtered
// values, or none: for a width that is not positive or whose padding cannot be held, and after
// a memory failure (which the host is told of).
std::vector<double> FilterSeries(int detrend, int kind, const korva::gui::CSeries& series, double f0, double width,
                                 EngineHost& host);

}  // namespace korva::ksv
