// Pair comparisons and their counting. count_pairs works through the earlier cases in chunks,
// one variable at a time, with every case of a chunk handled alike, so that the loops run
// without branches over whole chunks.
#include "engine/programs/rivova/rivova_compare.h"

#include <algorithm>

#include "engine/programs/rivova/rivova_state.h"

namespace korva::rivova {

namespace {

// Caps the length of the scratch arrays in count_pairs: a = 600 is compared with blocks of 256,
// 256 and 88 earlier cases.
constexpr int32_t kChunk = 256;

bool any_valid(const ComparedCases& c, int32_t a) {
    // Flags are stored variable by variable, n cases each, so size over n gives the variable
    // count; the max keeps n = 0 from dividing by zero.
    const size_t variables = c.valid.size() / size_t(std::max(c.n, 1));
    for (size_t v = 0; v < variables; ++v)
        if (c.valid[v * size_t(c.n) + size_t(a)] != 0) return true;
    return false;
}

}  // namespace

// Gives the result from the side of case a. Levels are tried in order and the first with a
// difference settles the pair; v runs on across levels, so the variables must be stored in level
// order.
int32_t compare_pair(const ComparedCases& c, int32_t a, int32_t b) {
    const size_t n = size_t(c.n);
    size_t v = 0;
    bool valid = false;
    for (const int32_t size : c.level_sizes) {
        bool larger = false, smaller = false;
        for (int32_t k = 0; k < size; ++k, ++v) {
            if (c.valid[v * n + size_t(a)] == 0 || c.valid[v * n + size_t(b)] == 0) continue;
            valid = true;
            const int32_t d = c.values[v * n + size_t(a)] - c.values[v * n + size_t(b)];
            larger = larger || d > 0;
            smaller = smaller || d < 0;
        }
        // Opposite differences within one level end the comparison; a later level cannot resolve
        // them.
        if (larger && smaller) return kIncomparable;
        if (larger) return kLarger;
        if (smaller) return kSmaller;
    }
    // A tie needs at least one variable valid in both cases.
    return valid ? kTie : kIncomparable;
}

// Compares each case of [first, last) with all cases before it and credits both sides, so ranges
// that split the cases meet every pair once. Counts are added to what is there, and entries below
// first change too, so calls running at once need separate counts.
void count_pairs(const ComparedCases& c, int32_t first, int32_t last, PairCounts& counts) {
    const size_t n = size_t(c.n);
    std::array<int32_t, kChunk> decided{}, larger{}, smaller{}, valid{};
    int32_t* const case_larger = counts.larger.data();
    int32_t* const case_smaller = counts.smaller.data();
    int32_t* const case_tied = counts.tied.data();
    for (int32_t a = first; a < last; ++a) {
        if (any_valid(c, a)) ++case_tied[a];  // the case with itself
        int32_t a_larger = 0, a_smaller = 0, a_tied = 0;
        for (int32_t b0 = 0; b0 < a; b0 += kChunk) {
            const int32_t m = std::min(kChunk, a - b0);
            std::fill_n(decided.begin(), m, 0);
            std::fill_n(valid.begin(), m, 0);
            size_t v = 0;
            for (const int32_t size : c.level_sizes) {
                std::fill_n(larger.begin(), m, 0);
                std::fill_n(smaller.begin(), m, 0);
                for (int32_t k = 0; k < size; ++k, ++v) {
                    const int32_t* x = c.values.data() + v * n + size_t(b0);
                    const int32_t* ok = c.valid.data() + v * n + size_t(b0);
                    const int32_t xa = c.values[v * n + size_t(a)];
                    const int32_t oa = c.valid[v * n + size_t(a)];
                    for (int32_t j = 0; j < m; ++j) {
                        // The flags serve as bit masks and must be 0 or -1: with -1, 3 against 5
                        // keeps d = -2, while 0 forces d to 0, which counts as no difference.
                        const int32_t mask = oa & ok[j];
                        const int32_t d = (xa - x[j]) & mask;
                        larger[size_t(j)] |= int32_t(d > 0);
                        smaller[size_t(j)] |= int32_t(d < 0);
                        valid[size_t(j)] |= mask & 1;
                    }
                }
                // 2 larger, 1 smaller, 3 both: incomparable; 0 the level does not decide.
                for (int32_t j = 0; j < m; ++j) {
                    const int32_t level = 2 * larger[size_t(j)] + smaller[size_t(j)];
                    // The first nonzero code stays, 3 included, which matches neither constant
                    // below and so adds to no counter.
                    decided[size_t(j)] = decided[size_t(j)] != 0 ? decided[size_t(j)] : level;
                }
            }
            for (int32_t j = 0; j < m; ++j) {
                const int32_t r = decided[size_t(j)] != 0 ? decided[size_t(j)]
                                  : valid[size_t(j)] != 0 ? int32_t(kTie)
                                                          : int32_t(kIncomparable);
                const int32_t is_smaller = int32_t(r == kSmaller);
                const int32_t is_larger = int32_t(r == kLarger);
                const int32_t is_tie = int32_t(r == kTie);
                a_smaller += is_smaller;
                a_larger += is_larger;
                a_tied += is_tie;
                // The earlier case sees the pair reversed: where a is smaller, it is larger.
                case_larger[b0 + j] += is_smaller;
                case_smaller[b0 + j] += is_larger;
                case_tied[b0 + j] += is_tie;
            }
        }
        case_larger[a] += a_larger;
        case_smaller[a] += a_smaller;
        case_tied[a] += a_tied;
    }
}

// With larger 3, smaller 5 and tied 2, kAsea gives {7, 0} and kDeer {5, 10}. Tied from count_pairs
// includes the case itself.
std::array<int32_t, 2> score_counters(int32_t code, int32_t larger, int32_t smaller,
                                      int32_t tied) {
    // S counts what the statement's first score is made of, S2 every comparable case.
    const int32_t comparable = larger + smaller + tied;
    switch (code) {
    case kAsea: return {smaller + tied, 0};
    case kAsca: return {smaller, 0};
    case kDeea: return {larger + tied, 0};
    case kDesa: return {larger, 0};
    case kAscr:
    case kDeer: return {larger + tied, comparable};
    default: return {larger, comparable};  // ASER, DESR
    }
}

// Rounds halves up for non-negative input: scale 100 with 1 of 8 is 12.5 and gives 13. The
// denominator must not be zero.
int32_t scaled_score(int32_t scale, int32_t counter, int32_t denominator) {
    return int32_t(double(scale) * double(counter) / double(denominator) + 0.5);
}

}  // namespace korva::rivova
