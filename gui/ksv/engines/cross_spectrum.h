// The cross-spectrum of two series from their Parzen-smoothed auto- and cross-covariances:
// amplitude, phase in degrees and coherency at H frequencies (j + 1) / (2H), j = 0..H-1.
#pragma once

#include <vector>

#include "gui/ksv/engines/engine_host.h"
#include "gui/shared/series.h"

namespace korva::ksv {

// 3H values: amplitude, then phase, then coherency; none for too short an overlap, a (nearly)
// constant series, H < 1 or M < 0, or after a memory failure (which the host is told of). Both
// series are taken over their common valid span, a missing value inside it as the mean of the
// valid ones there. None either once the host's KeepGoing said to stop.
std::vector<double> CrossSpectrum(const korva::gui::CSeries& x, const korva::gui::CSeries& y, int frequencies,
                                  int maxLag, EngineHost& host);

// 1 - 6u^2(1 - u) up to 0.5, 2(1 - u)^3 up to 1, then 0 (u taken as |u|).
double ParzenWeight(double u);

// The overlap of x[k] with y[k + shift].
struct SeriesOverlap {
    bool ok = false;
    int xStart = 0;
    int yStart = 0;
    int count = 0;
};
SeriesOverlap AlignSeriesPair(const korva::gui::CSeries& x, const korva::gui::CSeries& y, int shift);

// Entry k - 1: the lag-k autocovariance over the valid pairs, divided by n, for k = 1..M. Kept
// in double precision: a trending series' covariances differ from its variance only in digits
// that single precision drops, and the lag window sums thousands of them.
std::vector<double> AutoCovariances(const korva::gui::CSeries& values, int n, int maxLag, double mean);
// AutoCovariances over variance, all zeros when variance < 1e-40.
std::vector<double> AutoCorrelations(const korva::gui::CSeries& values, int n, int maxLag, double mean,
                                    double variance);

}  // namespace korva::ksv
