// Weighted moments of REGRESSN's analysis slots summed case by case during the data pass:
// about the first usable case's values (so that large values with a small spread keep their
// digits), with the weights as read; the normalisation of the weights is applied at the end.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/programs/regression/regressn/regressn_state.h"

namespace korva::regressn {

class MomentSums {
public:
    explicit MomentSums(int32_t m);
    // A usable case: its first m slot values and its weight as read (1 without a weight).
    void add(std::span<const float> values, double weight);
    // Means, sums, standard deviations, extremes, the raw and the centred cross-products of
    // s for s.n usable cases whose weights are multiplied by factor.
    void finish(RegressnRun& s, double factor) const;

private:
    int32_t m_;
    bool started_ = false;
    std::vector<double> shift_, sum_, deviation_, centred_;
    std::vector<float> maxima_, minima_;
};

}  // namespace korva::regressn
