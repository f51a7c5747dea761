// The two small sorts of the engine: SHLSRT (16-bit integers in place) and SRTINS (merging
// weighted values into a sorted table of keys with counts and sums).
#pragma once

#include <cstdint>
#include <span>

namespace korva {

// Sorts array(1..n) ascending in place by the diminishing-gap exchange sort; nothing when n < 2.
void SHLSRT(std::span<int16_t> array, int n);

// A sorted table of keys with their counts, weight sums and, when mean_sums is not empty, sums
// of a mean code times the weight. Counts are 32-bit and sums 64-bit, so they never wrap.
struct KeyTotals {
    std::span<int32_t> keys;
    std::span<int32_t> counts;
    std::span<int64_t> sums;
    std::span<int64_t> mean_sums;
};

// Merges values(1..nv) with a weight other than 0 into the table's keys(1..m) (sorted), counting
// each and adding its weight (and mean_codes(j) times it) to the sums; new keys are inserted in
// order. mode 0 compares keys as signed 32-bit integers, any other mode by low then high signed
// 16-bit halves. Returns the new number of keys; a new key beyond the arrays' room is not stored
// and the merge stops there with the result room + 1.
int accumulate_keys(const KeyTotals& table, std::span<const int32_t> values,
                    std::span<const int32_t> weights, std::span<const int32_t> mean_codes, int m,
                    int nv, int mode);

// accumulate_keys without mean sums.
int SRTINS(std::span<int32_t> keys, std::span<int32_t> counts, std::span<int64_t> sums,
           std::span<const int32_t> values, std::span<const int32_t> weights, int m, int nv,
           int mode);

}  // namespace korva
