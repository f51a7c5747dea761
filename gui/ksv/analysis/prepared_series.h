// What every analysis does to its series first: the stretch from the first to the last valid
// value with the gaps inside filled by the stretch's mean, the plain statistics of a series and
// the standardisation the spectra start from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/shared/series_array.h"

namespace korva::ksv {

struct PreparedSeries {
    std::unique_ptr<gui::CSeries> series;  // null: no valid value, or fewer than 5 in the stretch
    int first = 0;                          // position of the stretch in the source
    int last = -1;
};

PreparedSeries PrepareSeriesForAnalysis(const gui::CSeries& source);

// The spectra and the filters need this many values from the first to the last valid one.
inline constexpr int kLeastSpectralValues = 8;
// The cases from the first to the last valid value among the series' first n; 0 without one.
int ValidStretchLength(const gui::CSeries& series, int n);

// Over the valid values: count, mean, deviation with divisor n, minimum and maximum (1e36 and
// -1e36 when there is none; mean and deviation 0).
struct BasicStats {
    int count = 0;
    double mean = 0.0, deviation = 0.0;
    double minimum = 1e36, maximum = -1e36;
};
BasicStats ComputeBasicStats(const float* values, int n);

// The series' valid values in their order.
std::vector<float> ValidValues(const gui::CSeries& series);

// What the dialogs offer: the names and lengths of the collection's series, in its order.
std::vector<std::string> SeriesNames(const gui::CSeriesArray& series);
std::vector<int> SeriesLengths(const gui::CSeriesArray& series);

// Whether the values spread beyond rounding about their mean.
bool HasVariation(const gui::CSeries& series);

// x = (x - mean) / deviation over all values; false (nothing changed) for a constant series.
bool StandardiseSeries(gui::CSeries& series);

}  // namespace korva::ksv
