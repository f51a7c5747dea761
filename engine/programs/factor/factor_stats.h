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
    // moments: the sums of cubes and fourth powers too; extremes: the least and the largest
    // values too (sums not asked for stay 0); skips: some values may be left out of their
    // sums, else every variable takes every case.
    Accumulator(int32_t nv, int32_t npv, bool moments, bool extremes, bool skips);
    // Adds one valid case (x by position; skipped: non-zero for a supplementary value left out
    // of its sums). Returns its row total r, the weighted sum of its principal values.
    double add_case(std::span<const double> x, std::span<const unsigned char> skipped, double w,
                    bool principal, bool correspondence);
    // Holds the principal case x (by position) of weight w when cases are held, as add_case
    // does, without its row total; false, nothing done, when they are not. Inline: the data
    // pass runs it on every case.
    bool hold(const double* x, double w) {
        if (!holds_) return false;
        double* to = held_x_.data() + held_ * size_t(nv_);
        for (int32_t p = 0; p < nv_; ++p) to[p] = x[p];
        held_w_[held_] = w;
        if (++held_ == kHeldCases) add_held();
        return true;
    }
    // Hands the sums to the run: SUM, VAR, MEANSQ, SUM3, SUM4, MIN, MAX, SUMW, the valid
    // counts, TW, GT, the accumulated matrix and the sums record.
    void finish(FactorRun& s);

private:
    // The sums of one kind, nv of them (the matrix: npv x npv).
    enum Kind : size_t { kSum, kSquares, kCubes, kFourths, kLeast, kLargest, kWeights, kCases, kMatrix };
    double* sums(Kind kind) { return block_.data() + size_t(kind) * size_t(nv_); }
    const double* sums(Kind kind) const { return block_.data() + size_t(kind) * size_t(nv_); }
    std::vector<double> copy(Kind kind, size_t count) const {
        return std::vector<double>(sums(kind), sums(kind) + count);
    }
    double row_total(const double* x, double w) const;
    // The cases held for add_held, whose sums are the same additions in the same order.
    void add_held();

    int32_t nv_, npv_;
    bool moments_, extremes_, skips_;
    std::vector<double> block_;
    double tw_ = 0, gt_ = 0;
    double principal_cases_ = 0;  // counted when nothing is skipped
    // A few principal variables and nothing else to sum: the cases are held and summed in
    // blocks, the sums kept in registers over a block.
    static constexpr size_t kHeldCases = 256;
    bool holds_ = false;
    std::vector<double> held_x_, held_w_;
    size_t held_ = 0;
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
