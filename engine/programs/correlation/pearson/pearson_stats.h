// PEARSON's formulas over its sums: the statistics of a pair of variables, of one variable and
// of a row by column cell, the two simple regressions of a pair, and the divisor-N forms the
// covariance matrix file carries. Sums are kept about a shift per variable (its first valid
// value), so that large values with a small spread keep their digits; every formula here is
// invariant under the shift, and the raw sums are rebuilt where they are printed.
#pragma once

#include <cstdint>

namespace korva::pearson {

// Printed and stored for a pair without a defined correlation.
inline constexpr float kUndefinedCorrelation = 99.9999f;
inline constexpr float kUndefinedCovariance = 10000.0f;
inline constexpr float kUndefinedT = 999.9999f;
inline constexpr float kUndefinedRegression = 99.9999f;

// Sums of one variable over the cases where it is valid: d = x - shift.
struct VariableSums {
    double n = 0;    // cases, unweighted
    double w = 0;    // sum of w
    double wd = 0;   // sum of w d
    double wdd = 0;  // sum of w d^2
};

// Sums of a pair (x first, y second) over the cases where both are valid.
struct PairSums {
    double w = 0, wx = 0, wy = 0, wxx = 0, wyy = 0, wxy = 0;
    double n = 0;  // cases, unweighted
};

struct PairStatistics {
    double w = 0;  // sum of the weights
    double mean_i = 0, sd_i = 0, mean_j = 0, sd_j = 0;
    double t = kUndefinedT;
    double r = kUndefinedCorrelation;
    double covariance = kUndefinedCovariance;  // divisor W
    bool correlated = false;  // r and the covariance have a value (else the markers above)
    bool t_defined = false;   // t has a value
};

// Statistics of a pair of variables i (first) and j; shifts of i and j; for a weighted run the
// unweighted valid counts n_i and n_j of the two variables give t's degrees of freedom.
PairStatistics pair_statistics(const PairSums& s, double shift_i, double shift_j, bool weighted,
                               double n_i, double n_j);

// Slopes and constants of i on j and of j on i.
struct Regression {
    double b_ij = kUndefinedRegression, a_ij = kUndefinedRegression;
    double b_ji = kUndefinedRegression, a_ji = kUndefinedRegression;
    bool defined = false;  // both standard deviations are above 0
};
Regression regression(const PairStatistics& p);

// Sum of w x y of a pair, rebuilt from its sums about the shifts.
double raw_cross_product(const PairSums& s, double shift_i, double shift_j);

struct VariableStatistics {
    double n = 0, w = 0;
    double sum = 0, sum_squares = 0;  // of w x and w x^2, raw
    double mean = 0, sd = 0;          // sd with divisor n - 1 (weighted: its W form)
};
VariableStatistics variable_statistics(const VariableSums& s, double shift);

// Variance with divisor N of a variable of n valid cases and standard deviation sd (divisor
// n - 1), and the standard deviation with divisor N; 0 without a valid case.
double variance_divisor_n(double n, double sd);
double sd_divisor_n(double n, double sd);

// Sums of a row by column cell (x the row variable, y the column variable), about the shifts.
struct CellSums {
    double n = 0, w = 0, xy = 0, y = 0, yy = 0, x = 0, xx = 0;
};
struct CellStatistics {
    double w = 0, mean_y = 0, sd_y = 0, r = 0, covariance = 0;
    bool with_cases = false;  // a case is valid on both: the mean and sd have a value
    bool correlated = false;  // r and the covariance have a value (2 cases and variation)
    bool negative_y = false;  // the column variable's variance came out below 0
    bool negative_x = false;  // the row variable's
};
CellStatistics cell_statistics(const CellSums& s, double shift_y);

}  // namespace korva::pearson
