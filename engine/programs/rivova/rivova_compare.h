// The pairwise comparison of cases over one ordering statement and the counting of its
// outcomes (compare_pair and count_pairs), and the scores made from the
// counts. Pure: the caller gathers the cases of one subgroup and owns the results.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korva::rivova {

// Outcome of case a against case b.
enum Outcome : int32_t { kSmaller = 1, kLarger = 2, kIncomparable = 3, kTie = 4 };

// One statement's variables over the cases of one subgroup, laid out variable by variable in
// level order: variable v of case i at v * n + i.
struct ComparedCases {
    int32_t n = 0;
    std::vector<int32_t> level_sizes;  // variables of each level, levels ascending
    std::vector<int32_t> values;
    std::vector<int32_t> valid;  // -1 where the value takes part, 0 where it is passed over
};

// Per case of a ComparedCases: the cases it is larger than, smaller than and tied with (32-bit,
// so that more than 32767 cases can be counted).
struct PairCounts {
    explicit PairCounts(int32_t n = 0)
        : larger(std::size_t(n), 0), smaller(std::size_t(n), 0), tied(std::size_t(n), 0) {}
    std::vector<int32_t> larger, smaller, tied;
};

// Case a against case b. The first level on which they differ decides; differences
// of both signs within it make them incomparable; no valid variable at all, too.
int32_t compare_pair(const ComparedCases& c, int32_t a, int32_t b);

// Compares every case a with first <= a < last with itself and with every case b < a, each
// pair once, and adds the outcomes to both cases' counts. Running first..last over 0..n in
// parts counts every pair once.
void count_pairs(const ComparedCases& c, int32_t first, int32_t last, PairCounts& counts);

// The statement's counters S and S2 of one case from its counts, by ordering code.
std::array<int32_t, 2> score_counters(int32_t code, int32_t larger, int32_t smaller,
                                      int32_t tied);

// INT(scale x counter / denominator + 0.5).
int32_t scaled_score(int32_t scale, int32_t counter, int32_t denominator);

}  // namespace korva::rivova
