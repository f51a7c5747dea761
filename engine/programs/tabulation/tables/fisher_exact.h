// Fisher's exact test of a 2 x 2 table: the probability of the observed table among those with
// its margins, the tail on the side the observed table lies, and the two-tailed value.
#pragma once

#include <cstdint>

namespace korva::tables {

struct FisherResult {
    double observed = 0;   // probability of the observed table
    double one_tailed = 0;  // P(A >= a) when ad > bc, P(A <= a) when ad < bc, else the smaller
    double two_tailed = 0;  // sum over the tables no more probable than the observed one
    double less = 0, greater = 0;  // P(A <= a), P(A >= a)
};

// The hypergeometric probability of table (a, b, c, d) with its margins, without factorials.
long double TABHYP(int64_t a, int64_t b, int64_t c, int64_t d);
FisherResult TABFSH(int64_t a, int64_t b, int64_t c, int64_t d);

}  // namespace korva::tables
