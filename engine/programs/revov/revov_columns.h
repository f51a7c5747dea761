// The column space of REVOV's classification: a case's vector of profile columns, the three
// distances, the transfer costs, and the profile arithmetic that adds a case to a group, takes it
// out again, merges two groups or restarts one. Pure arithmetic in REAL, no I/O.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace korva::revov {

// The columns and their constants, fixed before the first distance.
struct ColumnSpace {
    int32_t nqn = 0;   // quantitative columns, first
    int32_t nql = 0;   // qualitative variables
    int32_t ntot = 0;  // all columns
    int32_t nact = 0;  // columns the distances use
    std::vector<int32_t> ncat, catoff;  // per qualitative variable
    std::vector<float> wgt, cscale, cmean, chifac;  // per column, from 0
    float wtot = 0;  // sum of the active column weights
    float t = 0;     // chi-square scale sum
    bool standardise = false;
    int32_t dtyp = 1;

    // The column (from 0) of category code v of qualitative variable k (from 0); -1 when the
    // code selects none: 0, below 0 or above the variable's categories.
    int32_t category_column(int32_t k, float v) const;
    // Chi-square constants from the column means, scales and weights.
    void set_chi_constants();
};

// The case vector of raw values (quantitative values, then category codes).
void case_vector(const ColumnSpace& c, std::span<const float> raw, std::span<float> x);

// Distance of the active columns between a and b (in a case-to-group distance, a is the group).
float distance(const ColumnSpace& c, const float* a, const float* b);

// Group profiles: means and sums of squares by column within group, weights and counts. The
// sums of w x and w x^2 are kept in double beside the moving means, so that the profiles'
// standard deviations do not lose their digits to the difference of two large sums.
struct GroupTable {
    int32_t nc = 0;  // leading dimension: columns
    int32_t ng = 0;
    std::vector<float> gmean;        // nc x ng, column within group
    std::vector<double> gsum, gssq;  // nc x ng: sums of w x and of w x^2 of the group's cases
    std::vector<float> gwt;
    std::vector<int32_t> gcnt, glab;

    void resize(int32_t columns, int32_t groups);
    float* mean(int32_t g) { return gmean.data() + size_t(g - 1) * size_t(nc); }  // g from 1
    const float* mean(int32_t g) const { return gmean.data() + size_t(g - 1) * size_t(nc); }
    double* ssq(int32_t g) { return gssq.data() + size_t(g - 1) * size_t(nc); }
    const double* ssq(int32_t g) const { return gssq.data() + size_t(g - 1) * size_t(nc); }
    double* sum(int32_t g) { return gsum.data() + size_t(g - 1) * size_t(nc); }
    const double* sum(int32_t g) const { return gsum.data() + size_t(g - 1) * size_t(nc); }
    // Both sums of every group back to 0, for a pass that rebuilds them.
    void clear_sums() {
        std::fill(gsum.begin(), gsum.end(), 0.0);
        std::fill(gssq.begin(), gssq.end(), 0.0);
    }
    float& weight(int32_t g) { return gwt[size_t(g - 1)]; }
    float weight(int32_t g) const { return gwt[size_t(g - 1)]; }
    int32_t& count(int32_t g) { return gcnt[size_t(g - 1)]; }
    int32_t& label(int32_t g) { return glab[size_t(g - 1)]; }
};

// Adds case x of weight w to group g (count, weight, sums of squares, mean).
void add_case(GroupTable& t, int32_t ntot, int32_t g, const float* x, float w);
// Takes case x out of group g's weight and mean.
void remove_case(GroupTable& t, int32_t ntot, int32_t g, const float* x, float w);
// Merges group h into group g.
void merge_groups(GroupTable& t, int32_t ntot, int32_t g, int32_t h);
// Restarts group h from case x alone.
void restart_group(GroupTable& t, int32_t ntot, int32_t h, const float* x, float w);
// Adds w x^2 to the sums of squares of group g.
void add_squares(GroupTable& t, int32_t ntot, int32_t g, const float* x, float w);

// Cost of putting a case of weight w into a group of weight gw in the incremental pass.
float incremental_cost(float d, float gw, float w, float wtot);
// Cost in a reallocation pass; an empty group costs d / wtot.
float reallocation_cost(float d, float gw, float w, float wtot);
// Cost of merging two groups of weights gw and hw at distance d.
float merge_cost(float d, float gw, float hw, float wtot);

// The group (from 1) of the smallest cost; among equal costs the highest-numbered.
int32_t nearest_group(std::span<const float> costs);

}  // namespace korva::revov
