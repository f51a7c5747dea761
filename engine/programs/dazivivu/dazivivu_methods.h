// The methods of DAZIVIVU besides PAM, as the method driver and the frame call them, and the
// formulas of the hierarchies and of the fuzzy iterations, free of the listing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/programs/dazivivu/dazivivu_state.h"

namespace korva::dazivivu {

// Three characters of an object label or a variable name: characters 2-4 when the first is
// blank and the fourth is not, else characters 1-3.
std::string CLLAB3(std::string_view label);

// A hierarchy: the order of the objects and, at position p from 2, the level between the
// objects at p - 1 and p (index 0 unused and 0).
struct Hierarchy {
    std::vector<int32_t> order;
    std::vector<float> level;
    int32_t first_split[2] = {0, 0};  // divisive: the sizes of the first two groups
};
// Group-average agglomeration of n objects (ties to the last pair of equal dissimilarity).
Hierarchy CLAGNE(int32_t n, std::vector<float> dys);
// Division by splinter groups of n objects.
Hierarchy CLDIAN(int32_t n, std::span<const float> dys);

// Fuzzy memberships of n objects in k clusters (k >= 2).
struct FuzzyClustering {
    std::vector<float> membership;  // n x k by columns
    std::vector<float> objective;   // per sweep
    float f = 0, fn = 0;            // partition coefficient and its normalised form
    bool converged = true;
};
FuzzyClustering CLFANN(int32_t n, int32_t k, std::span<const float> dys);

// The method driver's calls: every number of clusters from KMIN to KMAX for FANN, and the two
// hierarchies with their final listings and banners; dmax is the largest dissimilarity.
void run_fanny(const ClusterRun& run, float dmax);
void run_agnes(const ClusterRun& run);
void run_diana(const ClusterRun& run);

// The methods on raw data that the frame calls itself; 0 ok, 1 failure (messages printed).
int32_t CLMONA(ClusterRun& run);
int32_t CLCLAR(ClusterRun& run);

// The sampling method's generator: seed = (5761·seed + 999) mod 65536, and seed / 65536.
float CLRAND(int32_t& seed);

}  // namespace korva::dazivivu
