// The statistics of a univariate table of scaled codes: totals, mode, grouped median and
// n-tiles, mean and moments, minimum and maximum, in code units (the mode in the variable's
// units), as the table printer and the summary record use them. A statistic without a value
// (no case, or no spread where it divides by one) is not a number.
#pragma once

#include <array>
#include <cstdint>

#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

struct UnivariateStatistics {
    int64_t tu = 0, tw = 0, vu = 0, vw = 0, su = 0, sw = 0;
    double mode = 0;  // divided by S
    double median = 0, mean = 0, variance = 0, sd = 0, skewness = 0, kurtosis = 0, cv = 0;
    double minimum = 0, maximum = 0;
    bool ntiles_done = false;
    // The valid range and exclusions, kept for the percentages.
    int32_t low = 0, high = 0, excluded = kAbsentMd1;
    bool valid(int32_t code) const { return code >= low && code <= high && code != excluded; }
};

// The statistics of table for request r under MDVA choice missing; the n-tile cut points go
// into cuts (left as they were when none are computed).
UnivariateStatistics univariate_statistics(const CurrentTable& table, const TableRequest& r,
                                           int32_t missing, std::array<float, 10>& cuts);

}  // namespace korva::tables
