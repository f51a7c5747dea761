// The square shape's sums and results, shared by its data pass, its listings and its matrices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/programs/correlation/pearson/pearson_stats.h"

namespace korva::pearson {

struct PearsonRun;

// Sums of every row variable and every pair of row variables (row-wise upper triangle). While
// no case has had one variable of a pair valid and not the other, the pair's sums other than
// w x y are its variables' own, added in the same order: they are taken from the variables when
// the pair first parts from them (or at the end), and only w x y is summed per pair before.
struct SquareSums {
    int32_t n = 0;  // row variables
    std::vector<double> shift;
    std::vector<char> shifted;  // 1 once the shift is the first valid value
    bool all_shifted = false;   // every variable's shift is set
    std::vector<VariableSums> variables;
    std::vector<PairSums> pairs;  // w x y apart, in cross, until the pass is finished
    std::vector<double> cross;    // per pair: the sum of w x y, close together for the pass
    std::vector<char> parted;  // per pair: 1 once it keeps sums of its own
    int64_t parted_pairs = 0;
    std::vector<char> present;  // per variable: valid in the case being added
    int64_t cases_used = 0;
    double total_weight = 0;

    explicit SquareSums(int32_t rows);
    // Index of the pair (a, b), a < b, both from 0.
    std::size_t pair(int32_t a, int32_t b) const {
        return std::size_t(a) * std::size_t(n) - std::size_t(a) * std::size_t(a + 1) / 2 + std::size_t(b - a - 1);
    }
    std::size_t pair_count() const { return std::size_t(n) * std::size_t(n - 1) / 2; }
};

// The pair matrices as 4-byte reals, in pair order, with the ranges the print formats use.
struct SquareMatrices {
    std::vector<float> correlations, covariances, cross_products;
    std::vector<char> correlated;  // per pair: 1 when its correlation and covariance have a value
    float cross_min = 0, cross_max = 0, covariance_min = 0, covariance_max = 0;
};

class CompleteCases;
// Adds one kept case (values in read-list order) to the sums, or holds it in held to be added
// with the next cases; held.add_to(q) adds what it holds before the sums are read.
void add_square_case(SquareSums& q, const PearsonRun& s, std::span<const float> values,
                     std::vector<int32_t>& valid, std::vector<double>& d, CompleteCases& held);
// The pair sums other than w x y of the pairs that never parted from their variables (every
// pair when casewise), from the variables' sums; and every pair's w x y from cross.
void finish_pair_sums(SquareSums& q);

// The listings of the pairs, the variables and the regressions; fills the matrices and the
// variables' results.
void list_square_statistics(PearsonRun& s, const SquareSums& q, SquareMatrices& m);
// Prints the matrices and writes the matrix file; 0 or 16.
int32_t PEAMAT(PearsonRun& s, const SquareMatrices& m);

}  // namespace korva::pearson
