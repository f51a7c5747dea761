// The weight of the ranked cases by pair of alternatives and rank difference, gathered as the
// cases come: what the preference relation and every classification statement sum of the cases
// one by one, in a table whose size does not grow with them. It stands for those sums while
// each of them is exact in single precision whatever the order of its terms: whole-number
// weights and ranks 1..n, the weights' magnitudes totalling at most 2^24.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korva::rank {

class PairWeights {
public:
    explicit PairWeights(int32_t n = 0) { reset(n); }
    void reset(int32_t n);
    void add(float weight, std::span<const float> ranks);
    // Whether the table gives each sum exactly as the cases one by one do.
    bool exact() const { return exact_; }
    // The weight of the cases with rank(i) - rank(j) == d (i != j, |d| < n), exact.
    double weight(int32_t i, int32_t j, int32_t d) const;
    // Their total weight, exact.
    double total() const { return total_; }

private:
    // The pairs' weights of the cases of one rank vector.
    void add_to_pairs(double weight, const int32_t* ranks) const;

    int32_t n_ = 0;
    bool exact_ = true;
    double total_ = 0;
    double magnitude_ = 0;  // of the weights, which bounds every partial sum
    // Few alternatives have few rank vectors: the weight of each, by its number, taken into
    // the pairs when they are read.
    std::vector<double> vectors_;
    mutable bool vectors_taken_ = false;
    mutable std::vector<double> pairs_;  // pair i < j, then d + n - 1
    mutable std::vector<int32_t> whole_;  // the ranks of a case as whole numbers
};

}  // namespace korva::rank
