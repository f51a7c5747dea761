// The weight of the ranked cases by pair and rank difference; see rank_pair_weights.h.
#include "engine/programs/rank/rank_pair_weights.h"

#include <algorithm>
#include <cmath>

namespace korva::rank {

namespace {

// Single precision counts every whole number up to here.
constexpr double kExactWhole = 16777216.0;
// Rank vectors counted one by one up to this many of them (n^n: up to 6 alternatives).
constexpr double kMostVectors = 65536;

// Index of pair i < j of n alternatives.
size_t pair_index(int32_t n, int32_t i, int32_t j) {
    return size_t(i) * size_t(n) - size_t(i) * size_t(i + 1) / 2 + size_t(j - i - 1);
}

}  // namespace

void PairWeights::reset(int32_t n) {
    n_ = n;
    exact_ = true;
    total_ = 0;
    magnitude_ = 0;
    const size_t pairs = n > 1 ? size_t(n) * size_t(n - 1) / 2 : 0;
    pairs_.assign(pairs * size_t(n > 0 ? 2 * n - 1 : 0), 0.0);
    const double vectors = n > 0 ? std::pow(double(n), double(n)) : 0;
    vectors_.assign(vectors <= kMostVectors ? size_t(vectors) : 0, 0.0);
    vectors_taken_ = false;
    whole_.assign(size_t(std::max(n, 0)), 0);
}

void PairWeights::add(float weight, std::span<const float> ranks) {
    if (!exact_) return;
    magnitude_ += std::fabs(double(weight));
    // Within the bound a weight converts to a whole number and back unchanged when it is one.
    bool fits = magnitude_ <= kExactWhole && weight == float(int32_t(weight)) &&
                int32_t(ranks.size()) == n_;
    int32_t* whole = whole_.data();
    size_t vector = 0;
    for (int32_t i = 0; fits && i < n_; ++i) {
        const float r = ranks[size_t(i)];
        fits = r >= 1 && r <= float(n_) && r == float(int32_t(r));
        if (!fits) break;
        whole[i] = int32_t(r);
        vector = vector * size_t(n_) + size_t(whole[i] - 1);
    }
    if (!fits) {
        exact_ = false;
        pairs_.clear();
        vectors_.clear();
        return;
    }
    total_ += weight;
    if (!vectors_.empty()) {
        vectors_[vector] += weight;
    } else {
        add_to_pairs(weight, whole);
    }
}

void PairWeights::add_to_pairs(double weight, const int32_t* ranks) const {
    const size_t bins = size_t(2 * n_ - 1);
    double* row = pairs_.data();
    for (int32_t i = 0; i < n_; ++i)
        for (int32_t j = i + 1; j < n_; ++j, row += bins) row[size_t(ranks[i] - ranks[j] + n_ - 1)] += weight;
}

double PairWeights::weight(int32_t i, int32_t j, int32_t d) const {
    if (i > j) return weight(j, i, -d);
    if (!vectors_taken_) {
        vectors_taken_ = true;
        for (size_t vector = 0; vector < vectors_.size(); ++vector) {
            if (vectors_[vector] == 0) continue;
            size_t rest = vector;
            for (int32_t k = n_ - 1; k >= 0; --k, rest /= size_t(n_))
                whole_[size_t(k)] = int32_t(rest % size_t(n_)) + 1;
            add_to_pairs(vectors_[vector], whole_.data());
        }
    }
    return pairs_[pair_index(n_, i, j) * size_t(2 * n_ - 1) + size_t(d + n_ - 1)];
}

}  // namespace korva::rank
