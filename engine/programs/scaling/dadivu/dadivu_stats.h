// The numerical parts of the scaling, free of the listing: the exchange sort with companions,
// the Minkowski distance functions, the weighted monotone regression by up-and-down blocks,
// the stress with its gradient, and the adaptive step size.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace korva::dadivu {

inline constexpr int32_t kConfigurationRows = 60;
inline constexpr int32_t kConfigurationColumns = 10;

// Points by dimensions, both from 0.
struct Configuration {
    std::array<std::array<float, kConfigurationColumns>, kConfigurationRows> x{};
    float& at(int32_t p, int32_t k) { return x[size_t(p)][size_t(k)]; }
    float at(int32_t p, int32_t k) const { return x[size_t(p)][size_t(k)]; }
};

// One selected data value's pair of points (positions from 1 in matrix order) and the size of
// its tie block (0 before the tie blocks are found).
struct SelectedPair {
    int16_t i = 0;
    int16_t j = 0;
    int32_t tie = 0;
};

// The selected data values and their per-pair work vectors, all in the same order.
struct SelectedData {
    std::vector<float> values;     // MDVAL
    std::vector<float> weights;    // MDWSL
    std::vector<SelectedPair> pairs;  // MDPAIR
    std::vector<float> dist;       // MDDIST
    std::vector<float> dhat;       // MDDHAT
    std::vector<int32_t> blocks;   // MDBLK
    double weight_sum = 0;
    int32_t size() const { return int32_t(values.size()); }
};

// MDSORT: sorts a ascending by the exchange sort (equal keys are never exchanged), moving the
// companions with it; a negative direction then reverses the entries. Nothing is remembered
// from one call to the next.
template <class... Companions>
void MDSORT(std::span<float> a, float direction, std::span<Companions>... companions) {
    const size_t n = a.size();
    const auto exchange = [&](size_t i, size_t j) {
        std::swap(a[i], a[j]);
        (std::swap(companions[i], companions[j]), ...);
    };
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (a[i] > a[j]) exchange(i, j);
    if (direction < 0)
        for (size_t i = 0; i < n / 2; ++i) exchange(i, n - 1 - i);
}

// The Minkowski distance of exponent R and its companions MDMKPW, MDMKDR and MDMKRT.
class Minkowski {
public:
    explicit Minkowski(float r);
    float power(float x) const;       // MDMKPW: |x| to the power R
    float derivative(float x) const;  // MDMKDR: |x| to the power R-1 with the sign of x
    float root(float s) const;        // MDMKRT: s to the power 1/R

private:
    float r_, r_less_one_, inverse_;
    int32_t case_;
};

// Puts the sorted data into tie blocks: each value's pair gets the size of its run of equal
// values.
void mark_tie_blocks(SelectedData& d);

// MDMONO: fills dhat with the weighted monotone regression of dist on the order of the values,
// tie blocks pooled (secondary approach) or first sorted by distance (primary approach). False
// when the blocks do not fit the data (an internal error).
bool MDMONO(SelectedData& d, bool secondary_ties);

// Centres the first ndim columns of the points and scales them to a sum of squares equal to
// the number of points; gives the factor applied, 0 when all points are in one place.
double centre_and_normalise(Configuration& conf, int32_t points, int32_t ndim);

// Minkowski distances of the selected pairs into dist.
void pair_distances(SelectedData& d, const Configuration& conf, int32_t ndim, const Minkowski& m);

struct StressTerms {
    double numerator = 0;    // STRNUM
    double denominator = 0;  // STRDEN
    double mean = 0;         // DMEAN
    float stress = 0;        // 0 when the denominator is 0
};
StressTerms stress_terms(const SelectedData& d, bool deviations);

// The negative gradient of the stress into grad (its first ndim columns); pairs of one point,
// or at distance 0, add nothing.
void stress_gradient(const SelectedData& d, const StressTerms& t, const Configuration& conf,
                     int32_t ndim, const Minkowski& m, Configuration& grad);

// The step state of one number of dimensions.
struct StepState {
    float step = 0;
    float gcsavg = 0, gacavg = 0, strrav = 0.8f;
};
// MDSTEP for iteration n with the current gradient magnitude, stress, cosine and ratio.
void MDSTEP(StepState& st, int32_t n, float gmag, float stress, float gcos, float cosa, float acsa,
            float strrat);

}  // namespace korva::dadivu
