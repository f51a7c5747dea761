// Spectrum estimates of one series: the periodogram with an optional Welch window and the
// cumulative-periodogram test of white noise, and the maximum-entropy spectrum of an
// autoregression fitted by Burg's method.
#pragma once

#include <string>
#include <vector>

#include "gui/ksv/engines/engine_host.h"
#include "gui/shared/series.h"

namespace korva::ksv {

inline constexpr const char* kSignalMemoryText = "Insufficient memory to create signal";
inline constexpr const char* kFlatSeriesText = "The series has no variation for a spectrum";

struct FourierSpectrumResult {
    std::vector<double> power;      // nf values, index k at k / n cycles per time unit
    std::vector<double> deviation;  // cumulative periodogram minus the white-noise line
    int frequencyCount = 0;         // nf = n / 2 + 1
    double maxDeviation = -1.0;     // D
    double probability = 1.0;       // of the white-noise test, at most 1
    int effectiveLength = 0;        // L
};

// 0, or 1 with the reason in message (and nothing in out).
int FourierSpectrum(int welch, const korva::gui::CSeries& series, FourierSpectrumResult& out, std::string& message);

// M values at k / (2M) cycles per time unit, largest 0.99999999999; 0, or 1 with message, or 2
// (nothing in spectrum) once the host's KeepGoing, asked after each order, said to stop.
int MentSpectrum(int points, int order, const korva::gui::CSeries& series, std::vector<double>& spectrum,
                 std::string& message, EngineHost* host = nullptr);

// Burg's recursion for an autoregression of order p on x[0..n-1]; every array comes from the
// caller: reflection, coefficients and previous (p each), forward and backward errors (n each).
// False when the host's KeepGoing stopped it after an order.
bool BurgCoefficients(int n, const double* x, int p, double* reflection, double* coefficients, double* previous,
                      double* forward, double* backward, EngineHost* host = nullptr);

}  // namespace korva::ksv
