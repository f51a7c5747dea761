// Weighted moments of REGRESSN's analysis slots summed case by case during the data pass:
// about the first usable case's values (so that large values with a small spread keep their
// digits), with the weights as read; the normalisation of the weights is applied at the end.
// The cases are gathered into blocks and each block summed at once, every sum taking its
// cases' terms in case order, as one case at a time would.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/programs/regression/regressn/regressn_state.h"

namespace korva::regressn {

class MomentSums {
public:
    // Cases gathered before their sums are taken.
    static constexpr int32_t kBlock = 256;
    // The most slots whose block sums are compiled for their number, held in registers.
    static constexpr int32_t kMostFixedSlots = 6;

    explicit MomentSums(int32_t m);
    // A usable case: its first m slot values and its weight as read (1 without a weight).
    void add(std::span<const float> values, double weight) {
        add(reinterpret_cast<const char*>(values.data()), weight);
    }
    // The same from the bytes of its first m slot values, wherever they lie.
    void add(const char* values, double weight) {
        std::memcpy(values_.data() + size_t(pending_) * size_t(m_), values, 4 * size_t(m_));
        weights_[size_t(pending_)] = weight;
        if (++pending_ == kBlock) add_block();
    }
    // Means, sums, standard deviations, extremes, the raw and the centred cross-products of
    // s for s.n usable cases whose weights are multiplied by factor.
    void finish(RegressnRun& s, double factor);

private:
    // The gathered cases into the sums.
    void add_block();
    template <int32_t M>
    void sum_block();

    int32_t m_;
    bool started_ = false;
    int32_t pending_ = 0;
    std::vector<float> values_;     // the gathered cases' slots, case after case
    std::vector<double> weights_;   // and their weights
    std::vector<double> shift_, sum_, deviation_, centred_;
    std::vector<float> maxima_, minima_;
};

}  // namespace korva::regressn
