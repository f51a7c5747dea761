// FACTOR's formulas over the sums of the data pass: the weighted sums and cross products of
// the valid cases, the analysed matrix of each kind, and the statistics of one variable. No
// I/O; the callers print.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

// The sums of the accumulating pass over the principal cases.
class Accumulator {
public:
    Accumulator(int32_t nv, int32_t npv);
    // Adds one valid case (x by position; skipped: supplementary values left out of their
    // sums). Returns its row total r, the weighted sum of its principal values.
    double add_case(std::span<const double> x, const std::vector<bool>& skipped, double w,
                    bool principal, bool correspondence);
    // Hands the sums to the run: SUM, VAR, MEANSQ, SUM3, SUM4, MIN, MAX, SUMW, the valid
    // counts, TW, GT, the accumulated matrix and the sums record.
    void finish(FactorRun& s) const;

private:
    int32_t nv_, npv_;
    std::vector<double> sum_, sq_, cube_, fourth_, min_, max_, sumw_, cases_, m_;
    double tw_ = 0, gt_ = 0;
};

// Forms the analysed matrix of s.kind in s.m from the run's sums. Result 0; otherwise the
// number of a principal variable that makes the matrix undefined (no variance for NSSP and
// CORR; negative values for CRSP), as a negative number for CRSP.
int32_t form_analysed_matrix(FactorRun& s);

struct VariableStatistics {
    double mean = kNotComputed, sd = kNotComputed, cv = kNotComputed, variance = kNotComputed;
    double skewness = kNotComputed, kurtosis = kNotComputed;
    bool degenerate = true;  // under 2 cases or no variance
};
// cases: the variable's valid values; n: their total weight.
VariableStatistics variable_statistics(double cases, double n, double sum, double meansq,
                                       double var, double sum3, double sum4);

}  // namespace korva::factor
