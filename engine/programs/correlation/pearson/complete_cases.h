// Complete cases of the square shape's pass held back and added to the sums a batch at a time:
// each sum takes the held cases' terms in case order, as when the cases come one by one, but
// stays in a register over the batch instead of going to memory after every case.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/correlation/pearson/pearson_square.h"

namespace korva::pearson {

class CompleteCases {
public:
    // Cases held at most before they are added.
    static constexpr int32_t kHeld = 64;
    explicit CompleteCases(int32_t variables);
    // Where the next held case's deviations go (one per row variable).
    double* next() { return deviations_.data() + std::size_t(count_) * std::size_t(n_ + 1); }
    // Holds the case whose deviations next() took, with weight w: the case of sums none of
    // whose pairs is parted, every value valid. Adds the held cases once kHeld are.
    void hold(double w, SquareSums& q) {
        weights_[std::size_t(count_)] = w;
        if (++count_ == kHeld) add_to(q);
    }
    // Adds the held cases to q's pair and variable sums, in case order, and holds none: before
    // q takes any other case, and at the end of the pass.
    void add_to(SquareSums& q);

private:
    int32_t n_;
    int32_t count_ = 0;
    std::vector<double> deviations_;  // case by case, n_ each and a padding 0
    std::vector<double> weighted_;    // w d of each
    std::vector<double> weights_;
};

}  // namespace korva::pearson
