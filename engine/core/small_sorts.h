// The two small sorts of the engine: SHLSRT (16-bit integers in place) and SRTINS (merging
// weighted values into a sorted table of keys with counts and sums).
#pragma once

#include <cstdint>
#include <span>

namespace korva {

// Sorts array(1..n) ascending in place by the diminishing-gap exchange sort; nothing when n < 2.
void SHLSRT(std::span<int16_t> array, int n);

// Merges values(1..nv) with a weight other than 0 into keys(1..m) (sorted), counting each in
// counts and adding its weight to sums; new keys are inserted in order. mode 0 compares keys as
// signed 32-bit integers, any other mode by low then high signed 16-bit halves. Returns the new
// number of keys. The arrays must have room for every new key (a broken contract otherwise).
int SRTINS(std::span<int32_t> keys, std::span<int16_t> counts, std::span<int32_t> sums,
           std::span<const int32_t> values, std::span<const int32_t> weights, int m, int nv,
           int mode);

}  // namespace korva
