// ONEWAY's formulas over the group sums of a table: the group rows, the total row and the
// analysis of variance. Sums are kept about the table's shift (its first dependent value), so
// that groups of large values with a small spread keep their digits; the raw sums that are
// printed are rebuilt from them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/correlation/oneway/oneway_state.h"

namespace korva::oneway {

// A coefficient of variation without a mean, printed as asterisks.
inline constexpr double kNoVariation = 1.0e15;

struct GroupRow {
    int32_t code = 0;
    int64_t n = 0;
    double w = 0, mean = 0, sd = 0, cv = 0;
    double sum = 0, sum_squares = 0;  // raw: of w y and of w y^2
    double weight_share = 0, sum_share = 0;  // analysed groups only
    bool analysed = false;                   // n >= 2
};

struct TableResults {
    std::vector<GroupRow> rows;  // the groups with a case, by code
    int32_t analysed = 0;        // k
    int32_t singles = 0;         // groups of one case
    int64_t n = 0;               // cases of the analysed groups
    double w = 0, sum = 0, sum_squares = 0;  // raw totals of the analysed groups
    double mean = 0, sd = 0, cv = 0, sum_share = 0;
    double last_sum_share = 0;  // of the last row with shares
    double total_ss = 0, between_ss = 0, within_ss = 0;
    // Not finite (no value) when the total sum of squares is 0.
    double eta = 0, eta_squared = 0, adjusted_eta = 0, adjusted_eta_squared = 0;
    bool adjusted_negative = false;  // the adjusted eta squared came out at or below 0
    int32_t between_df = 0;
    int64_t within_df = 0;
    float f = 0;  // not finite when the within-groups sum of squares is 0
};

TableResults table_results(const Table& t);

// 100 sd / mean, or kNoVariation when the mean is 0.
double variation(double sd, double mean);

}  // namespace korva::oneway
