// RANK's formulas over the ranked cases, without any printing: the collective preference
// relation with its properties and indices, the non-dominated layers, the position matrix of
// the exchange search, and the outranking relation with its classes. Alternatives are indexed
// from 0 here; sums and shares are single-precision reals as the listing shows them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/rank/rank_cases.h"

namespace korva::rank {

// An n x n matrix of reals, row by row.
struct Square {
    int32_t n = 0;
    std::vector<float> v;

    explicit Square(int32_t size = 0) : n(size), v(size_t(size) * size_t(size), 0.0f) {}
    float& at(int32_t i, int32_t j) { return v[size_t(i) * size_t(n) + size_t(j)]; }
    float at(int32_t i, int32_t j) const { return v[size_t(i) * size_t(n) + size_t(j)]; }
};

// P(i,j): the share of the weight that prefers i to j (under weak preferences, that ranks i at
// least as high as j). tolerance_weight: the data pass's total weight, which sets the tie
// tolerance.
Square preference_relation(const RankedCases& cases, bool weak, float tolerance_weight);

struct RelationProperties {
    bool fuzzy = false;
    bool symmetric = true;
    bool antisymmetric = true;
    bool complete = true;
    bool out_of_range = false;
    bool reflexive = false;
    bool irreflexive = false;
    float sum = 0;
    float trace = 0;
};
RelationProperties relation_properties(const Square& p);

// h = A / B and l = B / g over the pairs i < j of p, with A the sum of |p(i,j) - p(j,i)| (of
// p(i,j) - p(j,i) when signed), B of p(i,j) + p(j,i), g = n(n-1)/2. B <= 0 leaves has_pairs
// false.
struct RelationIndices {
    bool has_pairs = false;
    float h = 0;
    float l = 0;
};
RelationIndices relation_indices(const Square& p, bool signed_differences);

// The relation with its rows and columns taken in order.
Square reordered(const Square& p, const std::vector<int32_t>& order);

// One round of the layers: the non-dominance of every alternative (kPlacedDegree for one
// already placed), the largest among those available, and the members it places.
inline constexpr float kPlacedDegree = 100001.0f;
struct Layer {
    std::vector<float> degrees;
    float m = 0;
    std::vector<int32_t> members;
};
struct Layers {
    std::vector<Layer> layers;
    std::vector<int32_t> order;  // placement order
};
Layers non_dominated_layers(const Square& p);

// Every pair i < j scaled to shares of its sum, where that sum is not 0.
Square normalised(const Square& p);

// X(k,p) for p = 1..n stored at column p - 1: the support the exchange search reaches for k
// with p - 1 other alternatives below it; with the row and column maxima.
struct PositionMatrix {
    Square x;
    std::vector<float> row_max;
    std::vector<float> column_max;
};
PositionMatrix position_matrix(const Square& q);

// Thresholds of one classification statement.
struct OutrankingThresholds {
    int32_t concordance_distance = 1;  // DCON
    int32_t concordance_level = 51;    // PCON, percent
    int32_t discordance_distance = 2;  // DDIS
    int32_t discordance_level = 10;    // PDIS, percent
};
// C(x,y) = 1 when x outranks y.
std::vector<std::vector<bool>> outranking(const RankedCases& cases, const OutrankingThresholds& t);

// The classes of the outranking relation in order, and how the classification ended.
enum class ClassEnd {
    Complete,      // every alternative is in a class
    NoFirstClass,  // nothing was selected at the start
    Cycle,         // the alternatives in left are not classified
    OneClass,      // every alternative was selected at once
};
struct Classes {
    std::vector<std::vector<int32_t>> classes;
    std::vector<int32_t> left;
    ClassEnd end = ClassEnd::Complete;
};
Classes outranking_classes(const std::vector<std::vector<bool>>& c);

}  // namespace korva::rank
