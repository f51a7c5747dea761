// QUANTILE's formulas over the sorted values of one analysis: N-tile points with the tie rule
// (unweighted and weighted), the Lorenz shares, points, concentration coefficient and curve
// heights, and the two-sample Smirnov statistic. Pure computation: no I/O, no shared records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace korva::quantile {

// Most N-tile points an analysis has (parts 2-100).
constexpr int kMaxPoints = 99;
// Height of the Lorenz curve's share 1 above share 0, in grid rows.
constexpr int kCurveRows = 40;
// Points of the Lorenz curve between its two ends.
constexpr int kCurvePoints = 9;

using Points = std::array<float, kMaxPoints>;

// Half the smallest positive step between successive sorted values, the step taken as at most
// 1; 0.5 when all values are equal. The steps of a long run of values are split over threads:
// the smallest is the same whoever finds it.
double half_gap(std::span<const float> sorted, int threads = 1);

struct Ntiles {
    float minimum = 0;
    float maximum = 0;
    Points q{};  // q[j - 1] is point j, for j = 1 .. parts - 1
};

// Unweighted points of the sorted values (at least `parts` of them, parts 2-100); threads for
// half_gap.
Ntiles ntiles_unweighted(std::span<const float> sorted, int parts, int threads = 1);

// The weighted search for the running weight total t: the first position i (from 1) whose
// running sum exceeds t with a non-zero weight before it, p the last such earlier position,
// and the running sum before i. None when the total weight is too small.
struct WeightStep {
    int i = 0;
    int p = 0;
    double before = 0;
};
std::optional<WeightStep> weight_search(std::span<const int32_t> weights, double t);

// Weighted points of the sorted values and their integer weights (0 or more, 0 for a case that
// does not count); none when some point finds no position. A run of tied values acts through its
// total weight, so the order of the tied cases does not change the points.
std::optional<Ntiles> ntiles_weighted(std::span<const float> sorted,
                                      std::span<const int32_t> weights, int parts,
                                      int threads = 1);

struct Lorenz {
    Points p{};          // share at N-tile point j, p[j - 1]
    float smallest = 0;  // share of the first counted case
    float largest = 0;   // share of the last counted case (1)
    float g = 0;         // concentration coefficient, at least 0
    bool finite = true;  // false when the values total 0: the shares have no value
    std::array<int, kCurvePoints> heights{};  // curve heights at population shares 0.1 .. 0.9
};

// Turns the sorted values in place into their cumulated shares (weighted when weights is not
// empty) and derives the Lorenz table and curve from them.
Lorenz lorenz(std::span<float> sorted, std::span<const int32_t> weights, int parts);

struct Smirnov {
    double d = 0;      // largest |Fx - Fy|
    double dplus = 0;  // largest Fy - Fx, at least 0
    float value = 0;   // the first value at which d is reached
    double fx = 0;     // Fx there
    double fy = 0;     // Fy there
};

// The two-sample statistic of sorted samples x and y (neither empty), by one merged walk over
// their distinct values.
Smirnov smirnov(std::span<const float> x, std::span<const float> y);

}  // namespace korva::quantile
