// The monothetic analysis of two-valued data: the character matrix it works on, its result,
// and the listings that show them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/programs/dazivivu/dazivivu_state.h"

namespace korva::dazivivu {

// n objects by nv variables, by columns: '0', '1', or another character for a missing value.
struct BinaryData {
    int32_t n = 0, nv = 0;
    std::string values;
    char& at(int32_t i, int32_t j) { return values[size_t(j - 1) * size_t(n) + size_t(i - 1)]; }
    char at(int32_t i, int32_t j) const { return values[size_t(j - 1) * size_t(n) + size_t(i - 1)]; }
};

// '0' within 0.001 of 0, '1' within 0.001 of 1, '9' for any other value.
BinaryData CLBINR(const ClusterObjects& o, int32_t n, int32_t nv);

// The final order (from position 1) with, at position p from 2, the step that separated it
// from position p - 1 and the variable of that step (both 0 when never separated).
struct MonaResult {
    std::vector<int32_t> order, step, variable;  // index 0 unused
};

// Missing values filled from the complete variable of strongest association.
void fill_missing(const ClusterRun& run, BinaryData& b, const std::vector<int32_t>& missing);
// The divisive clustering of the filled data.
MonaResult divide(const ClusterRun& run, const BinaryData& b);

// Listings: the data in blocks of 30 variables; the banner with its step scales; the objects of
// a cluster under trace, after a text of 8 columns.
void CLMODP(const ClusterRun& run, const BinaryData& b);
void CLMOBN(const ClusterRun& run, const MonaResult& r);
void print_cluster_objects(const ClusterRun& run, std::string text, const std::vector<int32_t>& order,
                           int32_t first, int32_t last);

}  // namespace korva::dazivivu
