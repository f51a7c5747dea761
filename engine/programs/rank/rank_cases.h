// The weighted rank vectors of the cases a RANK step used: one weight and the ranks of the n
// alternatives per case (rank 1 the most preferred). Held for the length of one run; the
// preference relation and every classification statement read them from the first case, or
// their weight by pair and rank difference when that gives the same sums.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/programs/rank/rank_pair_weights.h"

namespace korva::rank {

struct RankedCases {
    int32_t n = 0;               // alternatives
    std::vector<float> weights;  // one per case

    int32_t count() const { return int32_t(weights.size()); }
    std::span<const float> case_ranks(int32_t c) const {
        const size_t k = size_t(c);
        return std::span<const float>(chunks_[k / kChunkCases])
            .subspan((k % kChunkCases) * size_t(n), size_t(n));
    }
    void add(float weight, std::span<const float> case_ranks) {
        const size_t at = weights.size() % kChunkCases;
        if (weights.empty()) pairs.reset(n);
        if (at == 0) chunks_.emplace_back(kChunkCases * size_t(n));
        std::copy(case_ranks.begin(), case_ranks.end(),
                  chunks_.back().begin() + long(at * size_t(n)));
        weights.push_back(weight);
        pairs.add(weight, case_ranks);
    }
    // The cases' weight by pair and rank difference, which the sums over the cases take
    // instead of the cases while it is exact.
    PairWeights pairs;

private:
    // The ranks, n per case in alternative order, in chunks of a fixed number of cases: they
    // grow without moving what they hold.
    static constexpr size_t kChunkCases = size_t(1) << 16;
    std::vector<std::vector<float>> chunks_;
};

}  // namespace korva::rank
