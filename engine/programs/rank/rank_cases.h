// The weighted rank vectors of the cases a RANK step used: one weight and the ranks of the n
// alternatives per case (rank 1 the most preferred). Held for the length of one run; the
// preference relation and every classification statement read them from the first case.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korva::rank {

struct RankedCases {
    int32_t n = 0;               // alternatives
    std::vector<float> weights;  // one per case
    std::vector<float> ranks;    // n per case, in alternative order

    int32_t count() const { return int32_t(weights.size()); }
    std::span<const float> case_ranks(int32_t c) const {
        return std::span<const float>(ranks).subspan(size_t(c) * size_t(n), size_t(n));
    }
    void add(float weight, std::span<const float> case_ranks) {
        weights.push_back(weight);
        ranks.insert(ranks.end(), case_ranks.begin(), case_ranks.end());
    }
};

}  // namespace korva::rank
