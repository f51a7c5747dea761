// The sampling method's assignment of all objects to the medoids of one sample (CLSELC) and
// the final clustering by the best sample's medoids (CLRESL).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/dazivivu/dazivivu_state.h"

namespace korva::dazivivu {

// What the assignment of all objects gives; clusters numbered by first appearance in 1..N.
struct SampleAssignment {
    bool usable = true;
    // Sum of every object's dissimilarity to its nearest medoid, summed in double precision:
    // over a million objects single-precision sums would lose the digits that tell samples apart.
    double total = 0;
    std::vector<int32_t> medoid;   // per cluster: object number
    std::vector<int32_t> size;
    std::vector<int32_t> position;  // of the medoid within the sample
    std::vector<float> average, largest, separation;  // separation ratio (K > 1)
};

// Assigns the n objects to the medoids (flag 1 per sample position) of the sample, whose
// packed dissimilarities are dys; lists the clusters when print is set.
SampleAssignment CLSELC(const ClusterRun& run, int32_t k, const std::vector<int32_t>& sample,
                        const std::vector<int32_t>& flags, const std::vector<float>& dys, bool print);

// The cluster (1..k, the order of medoids) of every object; lists the clusters.
std::vector<int32_t> CLRESL(const ClusterRun& run, const std::vector<int32_t>& medoids);

}  // namespace korva::dazivivu
