// The statistics of one box of a box-whisker plot (mean, median, quartiles, a table of
// percentile pairs, extremes and the 5th and 95th percentile values) and the routines that
// gather the boxes of every variable and group from the coded columns of a matrix of plots.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gui/shared/series.h"

namespace korva::gui {

inline constexpr float kBoxMissing = -2e36f;
inline constexpr int kBoxPercentileCount = 8;
// Entry 4 (0.25) is replaced by the quartiles; 0.35 is not in the table.
inline constexpr std::array<float, kBoxPercentileCount> kBoxPercentiles{0.05f, 0.10f, 0.15f, 0.20f,
                                                                        0.25f, 0.30f, 0.40f, 0.45f};

// 104 bytes as the save form writes it.
struct BoxStats {
    float mean = 0;
    float median = 0;
    float lowerQuartile = 0;
    float upperQuartile = 0;
    std::array<float, kBoxPercentileCount> lowerValues{};
    std::array<float, kBoxPercentileCount> upperValues{};
    float minimum = kBoxMissing;  // missing while the box has no data
    float maximum = kBoxMissing;
    float percentile95 = 0;
    float percentile5 = 0;
    std::int32_t reserved = 0;
    std::int32_t count = 0;

    // A box whose minimum and maximum are both missing has no data.
    bool Empty() const { return !IsValidValue(minimum) && !IsValidValue(maximum); }
};
static_assert(sizeof(BoxStats) == 104);

// The quartile and percentile rule over n sorted values (pairs: the table entries used).
void ComputeBoxQuartiles(int n, const float* sorted, float& median, float& lower, float& upper, float* lowerValues,
                         float* upperValues, int pairs, const float* table);

// Sorts the n values in place and fills the box; n, or 0 (box untouched) when n is 0.
int ComputeBoxStats(int n, float* values, BoxStats& stats, int pairs);

// The values of one variable split into its groups, one box each (boxes[0 .. groups - 1]). A case
// enters box g when its group is entry g of groupValues (or g itself without a list), its flag
// is 1 (when flags are given) and its value is valid. 0 when the work buffer cannot be had.
int ComputeGroupBoxes(int groups, const int* groupValues, int cases, const int* caseGroup, const std::uint8_t* caseFlags,
                      const float* values, BoxStats* boxes, int pairs);

// Every variable of a matrix of plots: variable i is selected index vars[i], its codes decoded
// into the variable's range (steps of range / 32600, negative codes missing); its boxes are
// entries i x groups .. i x groups + groups - 1. 0 on a failed allocation.
int ComputeBoxPlotStatistics(int variables, const int* vars, int groups, const int* groupValues, int cases,
                             const int* caseGroup, const std::uint8_t* caseFlags, const std::int16_t* const* codes,
                             const double* minima, const double* maxima, BoxStats* boxes, int pairs);

}  // namespace korva::gui
