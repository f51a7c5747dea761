// DAZIVIVU's formulas over packed dissimilarities, free of the listing: the medoid search
// CLBSWP (build and swap), the partition a set of medoids gives with its cluster statistics,
// and the silhouette widths of a partition. Arithmetic in single precision where the results
// are printed from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korva::dazivivu {

// Dissimilarity of objects i and j (from 1) of a packed lower triangle with diagonal.
float dissimilarity(std::span<const float> dys, int32_t i, int32_t j);

// The largest entry, starting from 0.
float largest(std::span<const float> dys);

struct MedoidSearch {
    std::vector<int32_t> medoid;  // per object: 1 a medoid, 0 not
    std::vector<float> nearest;   // per object: dissimilarity to its nearest medoid
    std::vector<float> second;    // per object: to its second nearest (k > 1)
    float build_objective = 0;    // sum of the nearest dissimilarities after the build
    float objective = 0;          // after the swaps: the build sum plus the accepted changes
};

// Chooses k medoids of nn objects: greedy build (the last of equal gains wins), then the swap
// of a medoid and a non-medoid as long as one lowers the objective strictly (the first of equal
// changes wins). s is the largest dissimilarity.
MedoidSearch CLBSWP(int32_t k, int32_t nn, std::span<const float> dys, float s);

// The partition of the objects by their nearest medoid and what is printed of each cluster.
struct Partition {
    std::vector<int32_t> nearest_medoid;  // per object, from 1
    std::vector<int32_t> cluster;         // per object, 1..k in the order of first objects
    std::vector<int32_t> medoid_of;       // per cluster: its medoid
    std::vector<std::vector<int32_t>> members;  // per cluster, in object order
    std::vector<float> largest_to_medoid;
    std::vector<float> average_to_medoid;
    std::vector<float> diameter;
    std::vector<float> separation;        // k > 1
    std::vector<std::string> isolation;   // "L*", "L ", or empty when not isolated (k > 1)
    int32_t isolated = 0;                 // clusters counted as isolated
};

// Nearest medoids (ties to the lowest index), cluster numbers and the statistics of each
// cluster. dmax is the largest dissimilarity.
Partition partition(int32_t k, int32_t n, std::span<const int32_t> medoid,
                    std::span<const float> dys, float dmax);

// Silhouettes of a partition of nn objects into clusters 1..k (each non-empty).
struct Silhouettes {
    std::vector<float> width;       // per object
    std::vector<int32_t> neighbour; // per object: the nearest other cluster, -1 when none
    std::vector<std::vector<int32_t>> order;  // per cluster: members by decreasing width
    std::vector<float> average;     // per cluster
    float overall = 0;
};

// A cluster of one object counts with width 0 in its plot line and in the averages.
Silhouettes silhouettes(int32_t k, int32_t nn, std::span<const float> dys, float s,
                        std::span<const int32_t> cluster);

}  // namespace korva::dazivivu
